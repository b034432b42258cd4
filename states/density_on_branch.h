#pragma once

#include <limits>

#include "states/reduced_helmholtz.h"

namespace korva {

// Which rising part of an isotherm a density belongs to.
enum class Branch { liquid, vapour, supercritical };

// The molar density (mol/dm3) at which the isotherm of `tt` reaches p (kPa) on
// `branch`, by Newton steps kept inside a bracket that only narrows, from
// `start`; NaN if the branch does not reach p. Converged to a few ulp, or to
// the bracket's collapse where the isotherm is flat (the critical point).
// `last`, if given, receives the density terms of the last step's
// evaluation, from which the state at the answer is carried.
double densityOnBranch(const TemperatureTerms& tt, double p, Branch branch, double start,
                       DensityTerms* last = nullptr);

// The same with the saturated density (mol/dm3) of the branch's side at T
// below Tc at hand, which bounds the search where otherwise the correlation's
// does.
double densityOnBranch(const TemperatureTerms& tt, double p, Branch branch, double start,
                       double saturated, DensityTerms* last = nullptr);

// A starting density for the branch: the correlation's saturated liquid below
// Tc, the ideal gas otherwise, or for a vapour the saturated vapour scaled to
// p by the vapour pressure, which the caller may have at hand (NaN: the
// correlation's).
double startingDensity(const TemperatureTerms& tt, double p, Branch branch,
                       double vapourPressure = std::numeric_limits<double>::quiet_NaN());

}  // namespace korva
