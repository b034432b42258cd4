#pragma once

#include "states/state.h"

namespace korva {

// Which property is given beside the density.
enum class OnIsochore { pressure, internalEnergy, enthalpy, entropy };

// The stable state at density rho (kg/m3) whose given property is `value`,
// its temperature sought in [Tlo, Thi] (within 165-1000 K) from `Tstart`.
// On an isochore p, u, h and s all rise with T, in one phase or two (there
// (du/dT) is the mixture's heat capacity and p the vapour pressure), so the
// state is unique: outsideRange if it would lie beyond the range's
// temperatures or pressures, noSolution if the equation has no stable state
// there.
State stateOnIsochore(double rho, double value, OnIsochore given, double Tlo, double Thi,
                      double Tstart);

}  // namespace korva
