#pragma once

#include "states/pressure_flash.h"
#include "states/reduced_helmholtz.h"
#include "states/state.h"

namespace korva {

// The stable states of one isotherm within the range's pressures. Densities
// in mol/dm3: from the lowest pressure's to the highest's, and below the
// critical point the phase equilibrium between them (vapour up to its density, the mixture,
// liquid from its density).
struct Isotherm {
    TemperatureTerms tt;
    // Whether the isotherm crosses the equation's dome: up to its own
    // critical point, about 15 uK above Tc.
    bool crossesDome;
    Saturation saturation;  // where it crosses the dome
    double rhoLowest;       // at 1e-20 kPa
    double rhoHighest;      // at 50 MPa
};

// The isotherm at T (165-1000 K); its saturation's status says whether the
// equilibrium was found below Tc.
Isotherm isothermOf(double T);

// The caloric value at (T, rho) as one phase.
double caloricOnIsotherm(const TemperatureTerms& tt, double rho, Caloric given);

// The density in [lo, hi] (mol/dm3) where the one-phase caloric value is
// `value`, which must rise or fall through that stretch; NaN if it does not
// reach the value there.
double densityOfCaloric(const TemperatureTerms& tt, double value, Caloric given, double lo,
                        double hi);

// The state at a density found on the isotherm, on the given side: its status
// from the range, or none where it is unstable.
State stateOnIsotherm(const Isotherm& isotherm, double rho, Phase side);

}  // namespace korva
