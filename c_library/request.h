#pragma once

#include <cstddef>

#include "properties/property_functions.h"
#include "properties/whole_state.h"

namespace korva::c_interface {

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
PropertyResult answerOf(const Request& request, double a, double b, Units units);

}  // namespace korva::c_interface
