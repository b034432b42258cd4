#pragma once

#include "states/state.h"

namespace korva {

// Which caloric property is given beside the pressure.
enum class Caloric { enthalpy, entropy };

// The state at p (kPa) with the given enthalpy (kJ/kg) or entropy
// (kJ/(kg K)), solved without judging the range of its temperature: T may
// come out below 165 K or above 1000 K (status outsideRange with the numbers
// kept), which the (h, s) search reads as a direction. Above the critical
// pressure a nearby one-phase state, if given, starts the steps.
State pressureFlash(double p, double value, Caloric given, const State* near = nullptr,
                    StateNeeds needs = StateNeeds::everything);

}  // namespace korva
