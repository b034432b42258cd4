#pragma once

#include "fluid/ancillaries.h"
#include "worksheet_solvers/density_solver.h"
#include "worksheet/saturation_clamp.h"
#include "units/unit_conversions.h"

namespace korva {

// The equation-of-state functions over any model: the shipped core uses the
// shipped one, tests also the reference. The state is fixed on the
// saturation line at the ancillary densities (no phase equilibrium is
// solved), by (T, V), or by (T, P) through the density solver. No limit is
// applied to (T, V) and (T, P): the model and the solver answer whatever they
// are given. The density solve and the property share one model, so both
// see the same converted temperature.

template <class Model>
double HfWith(double Ts, UnitSystem units) {
    const double T = clampToSaturationLine(tempToK(Ts, units));
    return enthInUnits(Model(T).enthalpy(dLiqOfT(T)), units);
}

template <class Model>
double HgWith(double Ts, UnitSystem units) {
    const double T = clampToSaturationLine(tempToK(Ts, units));
    return enthInUnits(Model(T).enthalpy(dVapOfT(T)), units);
}

template <class Model>
double SfWith(double Ts, UnitSystem units) {
    const double T = clampToSaturationLine(tempToK(Ts, units));
    return entrInUnits(Model(T).entropy(dLiqOfT(T)), units);
}

template <class Model>
double SgWith(double Ts, UnitSystem units) {
    const double T = clampToSaturationLine(tempToK(Ts, units));
    return entrInUnits(Model(T).entropy(dVapOfT(T)), units);
}

template <class Model>
double PofTVWith(double T, double V, UnitSystem units) {
    return presInUnits(Model(tempToK(T, units)).pressure(volumeToDensity(V, units)), units);
}

template <class Model>
double HofTVWith(double T, double V, UnitSystem units) {
    return enthInUnits(Model(tempToK(T, units)).enthalpy(volumeToDensity(V, units)), units);
}

template <class Model>
double SofTVWith(double T, double V, UnitSystem units) {
    return entrInUnits(Model(tempToK(T, units)).entropy(volumeToDensity(V, units)), units);
}

template <class Model>
double ZofTVWith(double T, double V, UnitSystem units) {
    return Model(tempToK(T, units)).compressibility(volumeToDensity(V, units));
}

template <class Model>
double VofTPWith(double T, double P, UnitSystem units) {
    const Model model(tempToK(T, units));
    return volumeOfDensity(densityOfTPWith(model, presToKPa(P, units)), units);
}

template <class Model>
double HofTPWith(double T, double P, UnitSystem units) {
    const Model model(tempToK(T, units));
    return enthInUnits(model.enthalpy(densityOfTPWith(model, presToKPa(P, units))), units);
}

template <class Model>
double SofTPWith(double T, double P, UnitSystem units) {
    const Model model(tempToK(T, units));
    return entrInUnits(model.entropy(densityOfTPWith(model, presToKPa(P, units))), units);
}

template <class Model>
double ZofTPWith(double T, double P, UnitSystem units) {
    const Model model(tempToK(T, units));
    return model.compressibility(densityOfTPWith(model, presToKPa(P, units)));
}

}  // namespace korva
