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

// Every property of one state into values[0 .. count) and, when given,
// outcomes[0 .. count); codes past the list answer NaN and unknownProperty.
// The state's summary (its own outcome and its phase) is answered. What
// korva_state and korva_state_array answer.
StateSummary stateInto(InputPair pair, double a, double b, Units units, double* values, int* outcomes,
                       std::size_t count);

}  // namespace korva::c_interface
