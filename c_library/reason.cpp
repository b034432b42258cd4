// Why a call answers what it answers, in the sentence every host shows.
#include <cstring>
#include <string>

#include "c_library/bounded_text.h"
#include "korva.h"
#include "properties/outcome_reasons.h"

namespace {

// The sentence, made in a string of the library's; only its bytes cross into
// the caller's buffer.
template <class Sentence>
size_t reasonInto(Sentence sentence, bool readable, char* buffer, size_t size) {
    std::string reason;
    if (!readable) {
        reason = korva_outcome_text(KORVA_NULL_POINTER);
    } else {
        try {
            reason = sentence();
        } catch (...) {
            reason = "no reason could be made: out of memory";
        }
    }
    if (buffer != nullptr && size > 0) {
        const size_t copied = reason.size() < size ? reason.size() : size - 1;
        std::memcpy(buffer, reason.data(), copied);
        buffer[copied] = '\0';
    }
    return reason.size();
}

}  // namespace

extern "C" size_t korva_reason(const char* property, size_t property_length, const char* input_pair,
                               size_t input_pair_length, double a, double b, int units, char* buffer, size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfCall(korva::capi::boundedText(property, property_length),
                                       korva::capi::boundedText(input_pair, input_pair_length), a, b, units);
        },
        property != nullptr && input_pair != nullptr, buffer, size);
}

extern "C" size_t korva_derivative_reason(const char* input_pair, size_t input_pair_length, double a, double b,
                                          const char* derivative, size_t derivative_length, int units, char* buffer,
                                          size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfDerivativeCall(korva::capi::boundedText(input_pair, input_pair_length), a, b,
                                                 korva::capi::boundedText(derivative, derivative_length), units);
        },
        input_pair != nullptr && derivative != nullptr, buffer, size);
}

extern "C" size_t korva_reason_by_inputs(const char* property, size_t property_length, const char* input1,
                                         size_t input1_length, double value1, const char* input2, size_t input2_length,
                                         double value2, int units, char* buffer, size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfNamedCall(korva::capi::boundedText(property, property_length),
                                            korva::capi::boundedText(input1, input1_length), value1,
                                            korva::capi::boundedText(input2, input2_length), value2, units);
        },
        property != nullptr && input1 != nullptr && input2 != nullptr, buffer, size);
}
