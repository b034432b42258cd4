#pragma once

#include "worksheet_solvers/inverse_solvers.h"
#include "units/unit_conversions.h"

namespace korva {

// TofPH, TofPS and HofPS over any model: the shipped core uses the shipped
// one, tests also the reference. The windows of the solvers judge the inputs
// after conversion to internal units, so a negative enthalpy means negative
// on the model's scale.

template <class Model>
double TofPHWith(double P, double H, UnitSystem units) {
    return tempInUnits(tOfPHWith<Model>(presToKPa(P, units), enthToKJkg(H, units)), units);
}

template <class Model>
double TofPSWith(double P, double S, UnitSystem units) {
    return tempInUnits(tOfPSWith<Model>(presToKPa(P, units), entrToKJkgK(S, units)), units);
}

template <class Model>
double HofPSWith(double P, double S, UnitSystem units) {
    return enthInUnits(hOfPSWith<Model>(presToKPa(P, units), entrToKJkgK(S, units)), units);
}

}  // namespace korva
