#pragma once

#include <string>
#include <vector>

#include "states/state.h"

namespace korva {

// The engine's benchmark inputs, in K, kPa, kJ/kg and kJ/(kg K), one set per
// region so that each region's cost shows on its own. Each input carries the
// phase the engine must find there: a set whose states are not what its name
// says measures nothing. Values that depend on the fluid (vapour pressures,
// enthalpies, entropies) come from the engine when the sets are built.
struct StateInput {
    double a;
    double b;
    Phase phase;
};

struct StateInputSet {
    std::string name;
    std::vector<StateInput> inputs;
};

// Compressed liquid, vapour, supercritical, near-critical (435-455 K,
// 1500-2500 kPa) and (T, p) just off the saturation line on either side.
std::vector<StateInputSet> temperaturePressureSets();
// The same regions as (p, h) and (p, s), the last set two-phase.
std::vector<StateInputSet> pressureEnthalpySets();
std::vector<StateInputSet> pressureEntropySets();

}  // namespace korva
