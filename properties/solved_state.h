#pragma once

#include "properties/outcomes.h"
#include "states/state.h"
#include "transport/transport.h"

namespace korva {

// The engine's state at two inputs, with the transport properties when asked
// for and the cause when it has no numbers: what the property functions
// solve once and read every property from (properties/property_functions.h).
struct SolvedState {
    State state;
    Transport transport;
    Cause cause = Cause::none;  // why the state has no numbers, if it has none
};

// Both saturated phases from one phase equilibrium.
struct SaturatedPhases {
    SolvedState liquid;
    SolvedState vapour;
};

}  // namespace korva
