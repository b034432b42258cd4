// One property, or every property of one state, per call.
#include <cmath>
#include <optional>
#include <utility>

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

// Only a null value pointer is refused here. The property and pair codes go to requestOfCodes
// unchecked, so any range check on them happens in requestOfCodes or answerOf. After the null
// test, *value is written on every path.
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
    // The value pointer is tested first because it is where notANumber goes. A null name then
    // still leaves a defined value behind the KORVA_NULL_POINTER answer.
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
    // Same order as korva_property_by_name: the value is set to notANumber before the three name
    // pointers are tested, and the names are then read only up to their given lengths.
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
    // The value is made notANumber before the pointer checks, so a null pair or derivative text
    // still leaves a defined value.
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

int korva_derivative_of(int input_pair, double a, double b, int of, int with_respect_to, int held_constant, int units,
                        double* value) {
    if (value == nullptr) {
        return KORVA_NULL_POINTER;
    }
    *value = notANumber;
    // The checks run in order: the pair first, then the three variables. A call that is wrong in
    // both, say pair -1 and of 99, reports unknownInputPair.
    if (input_pair < 0 || static_cast<size_t>(input_pair) >= korva::inputPairList.size()) {
        return outcomeCode(korva::Outcome::unknownInputPair);
    }
    const auto variable = [](int code) { return code >= 0 && code < korva::stateVariableCount; };
    // Each of of, with_respect_to and held_constant must be below stateVariableCount before the
    // casts to StateVariable below. Any one out of range gives unknownProperty and leaves the
    // value as notANumber.
    if (!variable(of) || !variable(with_respect_to) || !variable(held_constant)) {
        return outcomeCode(korva::Outcome::unknownProperty);
    }
    const korva::DerivativeCode code{static_cast<korva::StateVariable>(of),
                                     static_cast<korva::StateVariable>(with_respect_to),
                                     static_cast<korva::StateVariable>(held_constant)};
    const korva::PropertyResult answer =
        korva::derivativeOf(static_cast<korva::InputPair>(input_pair), a, b, code, units);
    *value = answered(answer.value);
    return outcomeCode(answer.outcome);
}

const char* korva_derivative_letters(void) { return korva::derivativeLetters; }

// Answers 0 when the text reads as a derivative and -1 for a null or unreadable text, in which
// case none of the outputs is written.
int korva_derivative_code(const char* derivative, size_t derivative_length, int* of, int* with_respect_to,
                          int* held_constant) {
    if (derivative == nullptr) {
        return -1;
    }
    const std::optional<korva::DerivativeCode> code =
        korva::derivativeCoded(korva::c_interface::boundedText(derivative, derivative_length));
    if (!code) {
        return -1;
    }
    // Each variable is written only where the caller gave a pointer, so a caller that wants only
    // `of` may pass null for the other two.
    for (const auto& [into, variable] : {std::pair{of, code->of}, std::pair{with_respect_to, code->withRespectTo},
                                         std::pair{held_constant, code->heldConstant}}) {
        if (into != nullptr) {
            *into = static_cast<int>(variable);
        }
    }
    return 0;
}

// The whole state is assembled in one place: korva_state_reasons with no
// room for texts, which makes none.
int korva_state(int input_pair, double a, double b, int units, double* values, int* outcomes, size_t count) {
    // The null phase, null buffer, zero size and null length pass korva_state_reasons' buffer
    // check, so no reason text is built and only values and outcomes are filled.
    return korva_state_reasons(input_pair, a, b, units, values, outcomes, count, nullptr, nullptr, 0, nullptr);
}

}  // extern "C"
