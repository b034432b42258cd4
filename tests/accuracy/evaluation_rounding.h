#pragma once

#include <array>

#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"

namespace korva {

// The size of one rounding in each function a double evaluation of the
// equation of state computes: about unit roundoff times the magnitude of the
// terms it sums, which can be several times the result. What that rounding
// does to an exact answer is the problem's own conditioning as posed in
// doubles; no algorithm that evaluates these functions in doubles avoids it.

// Magnitudes of the terms of h (kJ/kg), s (kJ/(kg K)) and p (kPa) at
// (rho mol/dm3, T): each residual sum counted term by term, as
// R T (1 + sum|delta alphaR_d| + |tau alpha0_t| + sum|tau alphaR_t|) / M,
// R (|tau alpha0_t| + sum|tau alphaR_t| + |alpha0| + sum|alphaR|) / M and
// rho R T (1 + sum|delta alphaR_d|).
Precise enthalpyTermsOf(const Precise& rho, const Precise& T);
Precise entropyTermsOf(const Precise& rho, const Precise& T);
Precise pressureTermsOf(const Precise& rho, const Precise& T);

// The phase equilibrium's equations (equal pressure, equal Gibbs energy),
// each off by `size` times the magnitude of its terms: pressureTermsOf for a
// pressure, |ln delta| + sum|alphaR| + 1 + sum|delta alphaR_d| for the
// difference of g / RT (the ideal part's terms in T alone cancel from it). Towards the critical
// point their Jacobian vanishes, and a rounding there moves the saturated
// densities by far more than one.
std::array<EquilibriumOffsets<Precise>, 3> equilibriumRoundingsOf(
    const PhaseEquilibrium<Precise>& eq, const Precise& size);

// The size of those offsets when measuring: small enough to stay linear,
// far above the 128-bit solutions' own error.
inline constexpr double roundingProbe = 1e-20;

}  // namespace korva
