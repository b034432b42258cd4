// One property, or every property of one state, per call.
#include <cmath>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "c_library/outcome_codes.h"
#include "c_library/request.h"
#include "korva.h"

using korva::c_interface::answered;
using korva::c_interface::answerOf;
using korva::c_interface::notANumber;
using korva::c_interface::outcomeCode;

extern "C" {

int korva_property(int property, int input_pair, double a, double b, int units, double* value) {
    if (value == nullptr) {
        return KORVA_NULL_POINTER;
    }
    const korva::PropertyResult answer = answerOf(korva::c_interface::requestOfCodes(property, input_pair), a, b, units);
    *value = answered(answer.value);
    return outcomeCode(answer.outcome);
}

int korva_property_by_name(const char* property, size_t property_length, const char* input_pair,
                           size_t input_pair_length, double a, double b, int units, double* value) {
    if (value == nullptr) {
        return KORVA_NULL_POINTER;
    }
    // A name that cannot be read is a wrong call, answered as one.
    *value = notANumber;
    if (property == nullptr || input_pair == nullptr) {
        return KORVA_NULL_POINTER;
    }
    const korva::PropertyResult answer = answerOf(
        korva::c_interface::requestOfNames(property, property_length, input_pair, input_pair_length), a, b, units);
    *value = answered(answer.value);
    return outcomeCode(answer.outcome);
}

int korva_property_by_inputs(const char* property, size_t property_length, const char* input1, size_t input1_length,
                             double value1, const char* input2, size_t input2_length, double value2, int units,
                             double* value) {
    if (value == nullptr) {
        return KORVA_NULL_POINTER;
    }
    *value = notANumber;
    if (property == nullptr || input1 == nullptr || input2 == nullptr) {
        return KORVA_NULL_POINTER;
    }
    const korva::PropertyResult answer = korva::propertyByName(
        korva::c_interface::boundedText(property, property_length), korva::c_interface::boundedText(input1, input1_length), value1,
        korva::c_interface::boundedText(input2, input2_length), value2, units);
    *value = answered(answer.value);
    return outcomeCode(answer.outcome);
}

int korva_derivative(const char* input_pair, size_t input_pair_length, double a, double b, const char* derivative,
                     size_t derivative_length, int units, double* value) {
    if (value == nullptr) {
        return KORVA_NULL_POINTER;
    }
    *value = notANumber;
    if (input_pair == nullptr || derivative == nullptr) {
        return KORVA_NULL_POINTER;
    }
    const korva::PropertyResult answer =
        korva::derivativeOf(korva::c_interface::boundedText(input_pair, input_pair_length), a, b,
                            korva::c_interface::boundedText(derivative, derivative_length), units);
    *value = answered(answer.value);
    return outcomeCode(answer.outcome);
}

int korva_state(int input_pair, double a, double b, int units, double* values, int* outcomes, size_t count) {
    if (count == 0) {
        values = nullptr;
    } else if (values == nullptr) {
        return KORVA_NULL_POINTER;
    }
    const korva::c_interface::Request request = korva::c_interface::requestOfCodes(KORVA_PROPERTY_T, input_pair);
    if (request.refusal != korva::Outcome::ok) {
        for (size_t k = 0; k < count; ++k) {
            values[k] = notANumber;
            if (outcomes != nullptr) {
                outcomes[k] = outcomeCode(request.refusal);
            }
        }
        return outcomeCode(request.refusal);
    }
    return outcomeCode(korva::c_interface::stateInto(request.pair, a, b, units, values, outcomes, count).outcome);
}

}  // extern "C"
