/*
 * Turns a property and an input pair, given as C codes or as names, into a Request, then answers
 * it with propertyOf or fills a caller's arrays from one solved state. A refused Request carries
 * the outcome that refused it, so answerOf returns NaN with that outcome without computing
 * anything. A name may give the pair in the other order; the Request marks it reversed, and
 * answerOf swaps the two inputs.
 */
#include "capi/request.h"

#include <cmath>
#include <limits>

#include "capi/bounded_text.h"

namespace korva::capi {

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// The property and pair of a refusal are default values, so callers must check refusal rather than
// those fields.
constexpr Request refused(Outcome why) { return {Property{}, InputPair{}, false, why}; }
}  // namespace

// The property is checked first, so when both are bad, as in (-1, 99), the refusal is
// unknownProperty.
Request requestOfCodes(int property, int inputPair) {
    if (property < 0 || static_cast<std::size_t>(property) >= propertyList.size()) {
        return refused(Outcome::unknownProperty);
    }
    if (inputPair < 0 || static_cast<std::size_t>(inputPair) >= inputPairList.size()) {
        return refused(Outcome::unknownInputPair);
    }
    return {static_cast<Property>(property), static_cast<InputPair>(inputPair), false, Outcome::ok};
}

// The property is read before the pair, as PropertyOf reads them.
Request requestOfNames(const char* property, std::size_t propertyLength, const char* inputPair,
                       std::size_t inputPairLength) {
    const std::optional<Property> named = propertyNamed(boundedText(property, propertyLength));
    if (!named) {
        return refused(Outcome::unknownProperty);
    }
    const std::optional<InputPairCode> coded = inputPairCoded(boundedText(inputPair, inputPairLength));
    if (!coded) {
        return refused(Outcome::unknownInputPair);
    }
    return {*named, coded->pair, coded->reversed, Outcome::ok};
}

PropertyResult answerOf(const Request& request, double a, double b, int units) {
    if (request.refusal != Outcome::ok) {
        return {notANumber, request.refusal};
    }
    return request.reversed ? propertyOf(request.property, request.pair, b, a, units)
                            : propertyOf(request.property, request.pair, a, b, units);
}

// The state is solved once and every property is read from it. values must hold count entries;
// slots past propertyList get NaN and unknownProperty, and outcomes may be null.
Outcome stateInto(InputPair pair, double a, double b, int units, double* values, int* outcomes,
                  std::size_t count) {
    const SolvedState solved = solveState(pair, a, b, units, true);
    // T is every state's first number: its outcome is the state's.
    const Outcome outcome = propertyOfState(solved, Property::T, units).outcome;
    for (std::size_t k = 0; k < count; ++k) {
        PropertyResult answer{notANumber, Outcome::unknownProperty};
        if (k < propertyList.size()) {
            answer = propertyOfState(solved, static_cast<Property>(k), units);
        }
        values[k] = answer.value;
        if (outcomes != nullptr) {
            outcomes[k] = static_cast<int>(answer.outcome);
        }
    }
    return outcome;
}

}  // namespace korva::capi
