#pragma once

namespace korva::engine {

// The saturation correlations of fluid/ancillaries.h as the engine takes them:
// the same formulas over our own pow and exp, so that every host gets the
// same bits. Temperatures in K, pressures in kPa, densities in mol/dm3.

// Vapour pressure; Ptp below the triple point, Pc above the critical point.
double psatOfT(double T);

// Saturated-liquid and saturated-vapour densities; the caller keeps T <= Tc.
double dLiqOfT(double T);
double dVapOfT(double T);

}  // namespace korva::engine
