// Every property of one state with the reason beside each that has no
// number, from one solve: what a page or a spreadsheet shows of a state.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "c_library/outcome_codes.h"
#include "korva.h"
#include "properties/outcome_reasons.h"
#include "properties/whole_state.h"

namespace {

// Texts one after another, each ended by a NUL, into the caller's buffer as
// far as it reaches; length counts them all.
struct Texts {
    char* buffer;
    size_t size;
    size_t length = 0;

    void add(std::string_view text) {
        if (length < size) {
            std::memcpy(buffer + length, text.data(), std::min(text.size(), size - length));
        }
        length += text.size();
        if (length < size) {
            buffer[length] = '\0';
        }
        ++length;
    }

    void finish() const {
        if (length > size && size > 0) {
            buffer[size - 1] = '\0';
        }
    }
};

// The sentence, or where none can be made (out of memory) the outcome's own.
template <class Sentence>
void addReason(Texts& texts, korva::Outcome outcome, Sentence sentence) {
    std::string text;
    try {
        text = sentence();
    } catch (...) {
        text.clear();
    }
    texts.add(text.empty() ? std::string_view(korva_outcome_text(korva::capi::outcomeCode(outcome))) : text);
}

}  // namespace

extern "C" int korva_state_reasons(int input_pair, double a, double b, int units, double* values, int* outcomes,
                                   size_t count, int* phase, char* buffer, size_t size, size_t* length) {
    if ((count != 0 && values == nullptr) || (buffer == nullptr && size != 0)) {
        return KORVA_NULL_POINTER;
    }
    Texts texts{buffer, size};
    const bool known = input_pair >= 0 && static_cast<size_t>(input_pair) < korva::inputPairList.size();
    const auto pair = static_cast<korva::InputPair>(known ? input_pair : 0);
    bool transport = false;
    for (size_t k = 0; k < count && k < korva::everyProperty.size(); ++k) {
        transport = transport || korva::needsTransport(korva::everyProperty[k]);
    }
    const korva::SolvedState solved = known ? korva::solveState(pair, a, b, units, transport) : korva::SolvedState{};
    const auto answerOf = [&](size_t k) -> korva::PropertyResult {
        if (!known) {
            return {std::numeric_limits<double>::quiet_NaN(), korva::Outcome::unknownInputPair};
        }
        return k < korva::everyProperty.size()
                   ? korva::propertyOfState(solved, korva::everyProperty[k], units)
                   : korva::PropertyResult{std::numeric_limits<double>::quiet_NaN(), korva::Outcome::unknownProperty};
    };
    for (size_t k = 0; k < count; ++k) {
        const korva::PropertyResult answer = answerOf(k);
        values[k] = answer.value;
        if (outcomes != nullptr) {
            outcomes[k] = korva::capi::outcomeCode(answer.outcome);
        }
        if (buffer == nullptr) {
            continue;
        }
        if (korva::hasNumber(answer.outcome)) {
            texts.add({});
        } else if (known && k < korva::everyProperty.size()) {
            addReason(texts, answer.outcome,
                      [&] { return korva::reasonText(solved, korva::everyProperty[k], pair, a, b, units); });
        } else {
            texts.add(korva_outcome_text(korva::capi::outcomeCode(answer.outcome)));
        }
    }
    texts.finish();
    // The state's outcome is its temperature's: every state with numbers has one.
    const korva::Outcome outcome = known ? korva::propertyOfState(solved, korva::Property::T, units).outcome
                                         : korva::Outcome::unknownInputPair;
    if (phase != nullptr) {
        *phase = static_cast<int>(korva::hasNumber(outcome) ? solved.state.phase : korva::Phase::none);
    }
    if (length != nullptr) {
        *length = texts.length;
    }
    return korva::capi::outcomeCode(outcome);
}
