#pragma once

#include "states/state.h"

namespace korva {

// The equation's own phase equilibrium from the series of
// states/saturation_series.h: a table lookup and a few Chebyshev sums, each
// within 2 ulp of the equilibrium solved in extended precision at the same
// double input (tests/accuracy/saturation_series_test.cpp, and
// write-saturation-series --verify over every piece).
//
// T from 165 K up to and including the equation's critical temperature
// (0 < belowCriticalPoint(T)); p from the vapour pressure at 165 K up to the
// critical pressure. Outside, the series are extrapolated: the callers check
// the range.

struct SaturationPoint {
    double T;     // K
    double p;     // kPa
    double rhoL;  // mol/dm3, saturated liquid
    double rhoV;  // mol/dm3, saturated vapour
    double hL;    // kJ/kg
    double hV;
    double sL;  // kJ/(kg K)
    double sV;
};

// The vapour pressure and both saturated densities alone: what the phase of
// a (T, p) state and a start for its density need.
struct Coexistence {
    double p;     // kPa
    double rhoL;  // mol/dm3
    double rhoV;
};

// One saturated phase alone: where a state next to the line on that side
// starts its steps.
struct SaturatedPhase {
    double rho;  // mol/dm3
    double h;    // kJ/kg
    double s;    // kJ/(kg K)
};

// A point of the line and its saturated phases' slopes along it with T: the
// series' own derivatives in x, times dx/du and du/dT = -1/(2u). In u the
// line is smooth up to the critical point, so these hold as the values do,
// within about 1e-14 of the precise line's slopes down to the last check
// point before Tc (tests/accuracy/saturation_series_test.cpp).
struct SaturatedPhasesAlongT {
    double rhoL;  // (mol/dm3)/K
    double rhoV;
    double hL;  // (kJ/kg)/K
    double hV;
    double sL;  // (kJ/(kg K))/K
    double sV;
};
struct SaturationPointAndSlopes {
    SaturationPoint point;
    SaturatedPhasesAlongT alongT;
};

Coexistence coexistenceOfT(double T);
SaturationPoint saturationPointOfT(double T);
SaturationPointAndSlopes saturationPointAndSlopesOfT(double T);
// The liquid's for Phase::liquid, else the vapour's.
SaturatedPhase saturatedPhaseOfT(double T, Phase phase);
double saturationTemperatureOfP(double p);
// The same from elementary::log(p), for a caller that has it.
double saturationTemperatureOfLogP(double lnP);

// The same with the range checks of saturationOfT and saturationOfP
// (states/saturation.cpp): the status ok and the point, or why not. At p the
// point holds p itself.
struct CheckedSaturationPoint {
    Status status;
    SaturationPoint point;
};

CheckedSaturationPoint checkedSaturationPointOfT(double T);
CheckedSaturationPoint checkedSaturationPointOfP(double p);

}  // namespace korva
