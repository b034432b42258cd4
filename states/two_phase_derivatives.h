#pragma once

#include "states/partial_derivatives.h"
#include "states/saturation_line.h"
#include "states/state.h"

namespace korva {

// The saturation line's own derivatives and the homogeneous mixture's. Along
// the line p is a function of T alone, dp/dT = (s'' - s') / (v'' - v') by
// Clapeyron, and each saturated phase moves as (d rho/dT) along the line =
// (dp/dT - (dp/dT)_rho) / (dp/drho)_T. The mixture of vapour fraction x is a
// function of (T, x): v, h and s by the lever rule, so its slopes along T
// are the lever rule's of the phases' slopes along the line, and along x the
// differences v'' - v', h'' - h', s'' - s'.

// Within this below the critical temperature the mixture's and the line's
// derivatives are not answered. Both saturated phases' (dp/drho)_T vanish
// there, and the rounding of their densities reaches the slopes along the
// line amplified by about 5e-12 K / (Tc - T) in the worst of them ((d rho/d
// p) at constant h of a mixture): 5e-7 at this distance, 4e-3 at 1e-9 K.
// Their limits at the critical point differ from the single phase's above.
inline constexpr double lineUnresolvedBelowCritical_K = 1e-5;

// Whether a state at T (K) on the line or in two phases is that close.
bool lineUnresolvedAt(double T);

// Each saturated phase's slopes along the line with T (x, p and T included:
// 0 for x, dp/dT for p, 1 for T) and the line's dp/dT.
struct SaturationSlopes {
    double dPdT;  // kPa/K
    std::array<double, stateVariableCount> liquid{};
    std::array<double, stateVariableCount> vapour{};
};
// From the phase equilibrium solved (NaN throughout for a saturation without
// numbers), whose phases carry their slopes: no evaluation. Or from a point
// of the saturation line's series, within 2 ulp of it: one evaluation of the
// equation per phase at its density, the temperature's terms formed once for
// both.
SaturationSlopes saturationSlopesOf(const Saturation& saturation);
SaturationSlopes saturationSlopesOf(const SaturationPoint& line);

// (d of / d withRespectTo) along the saturation line, of the saturated liquid
// (vapour false) or vapour: dT/dp, d rho'/dp, d h''/dT and their kin.
double saturationDerivative(const SaturationSlopes& slopes, bool vapour, StateVariable of,
                            StateVariable withRespectTo);

// The mixture's slopes in (T, x) at T (K) and 0 <= x <= 1, for
// partialDerivative. Inside (0 < x < 1) from the saturation line's series
// alone: the phases' densities, enthalpies and entropies and the series' own
// derivatives of them along T (states/saturation_line.h), which hold them to
// some 1e-14 down to the unresolved span above
// (tests/accuracy/saturation_series_test.cpp), dp/dT by Clapeyron; the
// equation is not evaluated. A saturated phase (x 0 or 1) has the slopes of
// one evaluation of the equation at its density, as a solved equilibrium's
// phase has them, and the mixture's along x.
StateSlopes mixtureSlopesOfT(double T, double x);

}  // namespace korva
