// Why a call answers what it answers, in the sentence every host shows; a
// state's every property with the reasons beside those without a number.
#include <array>
#include <span>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "c_library/outcome_codes.h"
#include "korva.h"
#include "properties/outcome_reasons.h"
#include "properties/whole_state.h"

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

// The head's texts, then `repeats` copies of one text each ended by its NUL,
// as far as the buffer holds them; answers the bytes all of them take (at most
// SIZE_MAX).
template <class Head>
size_t repeatedTextsInto(Head head, std::string_view text, size_t repeats, char* buffer, size_t size) {
    std::string made;
    try {
        made = head();
    } catch (...) {
        made = "no reason could be made: out of memory";
        made += '\0';
    }
    const size_t each = text.size() + 1;
    const size_t most = std::numeric_limits<size_t>::max();
    const size_t total =
        repeats > (most - made.size()) / each ? most : made.size() + repeats * each;
    if (size == 0) {
        return total;
    }
    size_t at = 0;
    const auto put = [&](const char* bytes, size_t n) {
        const size_t room = size - 1 - at;
        const size_t copied = n < room ? n : room;
        std::memcpy(buffer + at, bytes, copied);
        at += copied;
    };
    put(made.data(), made.size());
    const std::string entry = std::string(text) + '\0';
    for (size_t k = 0; k < repeats && at < size - 1; ++k) {
        put(entry.data(), entry.size());
    }
    buffer[at] = '\0';
    return total;
}

}  // namespace

extern "C" size_t korva_reason(const char* property, size_t property_length, const char* input_pair,
                               size_t input_pair_length, double a, double b, int units, char* buffer, size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfCall(korva::c_interface::boundedText(property, property_length),
                                       korva::c_interface::boundedText(input_pair, input_pair_length), a, b, units);
        },
        property != nullptr && input_pair != nullptr, buffer, size);
}

extern "C" size_t korva_derivative_reason(const char* input_pair, size_t input_pair_length, double a, double b,
                                          const char* derivative, size_t derivative_length, int units, char* buffer,
                                          size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfDerivativeCall(korva::c_interface::boundedText(input_pair, input_pair_length), a, b,
                                                 korva::c_interface::boundedText(derivative, derivative_length), units);
        },
        input_pair != nullptr && derivative != nullptr, buffer, size);
}

extern "C" size_t korva_reason_by_inputs(const char* property, size_t property_length, const char* input1,
                                         size_t input1_length, double value1, const char* input2, size_t input2_length,
                                         double value2, int units, char* buffer, size_t size) {
    return reasonInto(
        [&] {
            return korva::reasonOfNamedCall(korva::c_interface::boundedText(property, property_length),
                                            korva::c_interface::boundedText(input1, input1_length), value1,
                                            korva::c_interface::boundedText(input2, input2_length), value2, units);
        },
        property != nullptr && input1 != nullptr && input2 != nullptr, buffer, size);
}

extern "C" int korva_state_reasons(int input_pair, double a, double b, int units, double* values, int* outcomes,
                                   size_t count, int* phase, char* buffer, size_t size, size_t* length) {
    if ((count != 0 && values == nullptr) || (buffer == nullptr && size != 0)) {
        return KORVA_NULL_POINTER;
    }
    const bool known = input_pair >= 0 && static_cast<size_t>(input_pair) < korva::inputPairList.size();
    const auto pair = static_cast<korva::InputPair>(known ? input_pair : 0);
    const size_t listedCount = known ? (count < korva::everyProperty.size() ? count : korva::everyProperty.size()) : 0;
    const std::span<const korva::Property> asked(korva::everyProperty.data(), listedCount);
    // Decoded once for the solve and every property's answer and reason.
    const korva::Units decoded = units;
    const korva::SolvedState solved = known ? korva::solveStateFor(pair, a, b, decoded, asked) : korva::SolvedState{};
    std::array<korva::PropertyResult, korva::everyProperty.size()> listed{};
    const auto answer = [&, into = korva::c_interface::answerInto(values, outcomes)](
                            size_t k, const korva::PropertyResult& result) {
        if (k < listedCount) {
            listed[k] = result;
        }
        into(k, result);
    };
    const korva::StateSummary summary =
        known ? korva::wholeStateOf(solved, decoded, count, korva::propertyAtPlace, answer)
              : korva::refusedWholeState(korva::Outcome::unknownInputPair, korva::Cause::unknownInputPair,
                                         count, answer);
    // The texts one after another, each ended by its NUL: the last one's NUL is the buffer's own.
    // Past the listed properties (or for every entry, with no pair) each text is the same one,
    // so a long count costs its length in arithmetic, not a text of that length.
    const auto head = [&] {
        std::string all;
        for (size_t k = 0; k < listedCount; ++k) {
            if (!korva::hasNumber(listed[k].outcome)) {
                all += korva::reasonText(solved, asked[k], pair, a, b, decoded);
            }
            all += '\0';
        }
        return all;
    };
    const std::string_view tail = korva_outcome_text(
        korva::c_interface::outcomeCode(known ? korva::Outcome::unknownProperty : korva::Outcome::unknownInputPair));
    const size_t written = buffer == nullptr ? 0 : repeatedTextsInto(head, tail, count - listedCount, buffer, size);
    if (length != nullptr) {
        *length = written;
    }
    if (phase != nullptr) {
        *phase = static_cast<int>(summary.phase);
    }
    return korva::c_interface::outcomeCode(summary.outcome);
}
