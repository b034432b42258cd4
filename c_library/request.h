#pragma once

#include <cstddef>

#include "properties/property_functions.h"

namespace korva::capi {

// What a property call asks for once its codes or names are read: the
// property, the pair, and whether the caller's a and b come in the reverse
// of the pair's order; or, when they do not read, the outcome that says so.
struct Request {
    Property property;
    InputPair pair;
    bool reversed;
    Outcome refusal;  // ok when the request reads
};

Request requestOfCodes(int property, int inputPair);
Request requestOfNames(const char* property, std::size_t propertyLength, const char* inputPair,
                       std::size_t inputPairLength);

// The property at (a, b) in the caller's order.
PropertyResult answerOf(const Request& request, double a, double b, int units);

// Every property of one state into values[0 .. count) and, when given,
// outcomes[0 .. count); codes past the list answer NaN and unknownProperty.
// The state's own outcome is answered.
Outcome stateInto(InputPair pair, double a, double b, int units, double* values, int* outcomes,
                  std::size_t count);

}  // namespace korva::capi
