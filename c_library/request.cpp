/*
 * Turns a property call's codes or names into a Request, and answers a Request at a pair of
 * numbers. Both readers check the property before the input pair, so when both are bad the refusal
 * names the property. A refused Request carries default property and pair, and answerOf returns
 * notANumber with the refusal without calling propertyOf.
 */
#include "c_library/request.h"

#include <cmath>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"

namespace korva::c_interface {

namespace {
constexpr Request refused(Outcome why) { return {Property{}, InputPair{}, false, why}; }
}  // namespace

Request requestOfCodes(int property, int inputPair) {
    // Codes are indexes into propertyList: with three properties, 0 to 2 are read and 3 is
    // refused.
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
    // Only a pair's name sets reversed; requestOfCodes always leaves it false.
    return {*named, coded->pair, coded->reversed, Outcome::ok};
}

PropertyResult answerOf(const Request& request, double a, double b, Units units) {
    if (request.refusal != Outcome::ok) {
        return {notANumber, request.refusal};
    }
    // For a reversed pair, a and b are swapped, so propertyOf always receives them in the pair's
    // own order.
    return request.reversed ? propertyOf(request.property, request.pair, b, a, units)
                            : propertyOf(request.property, request.pair, a, b, units);
}

}  // namespace korva::c_interface
