#pragma once

#include <optional>

#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_critical_point.h"
#include "tests/accuracy/precise_roots.h"

namespace korva {

// The equation's phase equilibrium close below its own critical point.
// Densities molar (mol/dm3), d = Tc - T in K with Tc the equation's own.
using Fine = Multiprecision<256>;

// 256 bits: Newton's steps on the equilibrium lose about three times the
// digits of the width (relative to the density) near the critical point, so
// 128 bits no longer reach the polish's 1e-27 within a few microkelvin.
inline std::optional<PhaseEquilibrium<Fine>> equilibriumBelowCriticalPoint(
    const PreciseCriticalPoint<Fine>& critical, const Fine& d) {
    // The classical curve's leading terms, a start well inside Newton's reach.
    const Fine T = critical.T - d;
    const Fine half = Fine(0.5) * sqrt(Fine(5.59) * d);
    const Fine middle = critical.rho - Fine(0.2435) * d;
    const PhaseEquilibrium<Fine> start{preciseStateOf(middle + half, T),
                                       preciseStateOf(middle - half, T), T};
    return phaseEquilibriumNear(T, start);
}

// Where the classical start above is well inside Newton's reach.
inline constexpr double coexistenceSpan_K = 0.0125;

}  // namespace korva
