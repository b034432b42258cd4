#pragma once

namespace korva {

// How far T (K) lies below the equation's critical temperature, counting the
// digits its nearest double leaves out: positive up to and including
// EquationCriticalPoint::T_K itself.
double belowCriticalPoint(double T);

// Within this below the equation's own critical point (and between Tc and
// it) a (T, p) state's side follows the equilibrium's vapour pressure alone,
// its density sought beyond the saturated one on that side
// (states/state_of_tp.cpp).
inline constexpr double nearCriticalSpan_K = 0.0125;

}  // namespace korva
