#pragma once

#include <array>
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

// Another pair's inputs of the states stateOfTP gives at a set's (T, p)
// inputs (`first` and `second` of each state), with the phase it found.
std::vector<StateInput> inputsOfTPStates(const StateInputSet& set, double State::*first,
                                         double State::*second);

// The temperatures at which the benchmarks meet the saturation line, from
// 170 K to 1.8 K below Tc.
inline constexpr std::array<double, 7> lineTemperatures = {170.0, 220.0, 270.0, 320.0,
                                                           370.0, 420.0, 440.0};

}  // namespace korva
