#pragma once

#include <array>
#include <optional>

#include "tests/accuracy/chebyshev_interpolation.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_critical_point.h"
#include "tests/accuracy/precise_roots.h"

namespace korva {

// The equation's phase equilibrium close below its own critical point, and
// the polynomials that states/critical_coexistence.h ships for it. Densities
// molar (mol/dm3), d = Tc - T in K with Tc the equation's own.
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

// The width squared (rhoL - rhoV)^2 = d W(d), the middle
// (rhoL + rhoV)/2 - rhoc = d M(d) and the vapour pressure pc - psat = d P(d),
// W, M and P as Chebyshev series in x = 2 d / span - 1 on [0, span],
// interpolated at the Chebyshev nodes. Their error there stays below 1e-15 of
// the densities (tests/accuracy/critical_point_test.cpp).
inline constexpr double coexistenceSpan_K = 0.0125;
inline constexpr int coexistenceTerms = 28;

struct CoexistencePolynomials {
    std::array<Fine, coexistenceTerms> widthSquared;
    std::array<Fine, coexistenceTerms> middle;
    std::array<Fine, coexistenceTerms> pressureDrop;
};

inline std::optional<CoexistencePolynomials> coexistencePolynomialsOf(
    const PreciseCriticalPoint<Fine>& critical) {
    constexpr int n = coexistenceTerms;
    std::array<Fine, n> w, m, p;
    for (int k = 0; k < n; ++k) {
        const Fine d = Fine(coexistenceSpan_K) * (Fine(1.0) + cosine(nodeAngle<Fine>(k, n))) / Fine(2.0);
        const auto eq = equilibriumBelowCriticalPoint(critical, d);
        if (!eq) {
            return std::nullopt;
        }
        const Fine width = eq->liquid.rho - eq->vapour.rho;
        w[k] = width * width / d;
        m[k] = ((eq->liquid.rho + eq->vapour.rho) / Fine(2.0) - critical.rho) / d;
        p[k] = (critical.p - eq->vapour.p) / d;
    }
    return CoexistencePolynomials{chebyshevSeriesOf(w), chebyshevSeriesOf(m), chebyshevSeriesOf(p)};
}

}  // namespace korva
