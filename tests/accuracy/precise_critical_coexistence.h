#pragma once

#include <array>
#include <optional>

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
// each polynomial of degree 9 interpolated at the Chebyshev nodes of
// [0, 2.5 mK], coefficients lowest first. Their error there stays below
// 1e-15 of the densities (tests/accuracy/critical_point_test.cpp).

inline constexpr double coexistenceSpan_K = 2.5e-3;
inline constexpr int coexistenceTerms = 10;

struct CoexistencePolynomials {
    std::array<Fine, coexistenceTerms> widthSquared;
    std::array<Fine, coexistenceTerms> middle;
    std::array<Fine, coexistenceTerms> pressureDrop;
};

inline std::optional<CoexistencePolynomials> coexistencePolynomialsOf(
    const PreciseCriticalPoint<Fine>& critical) {
    constexpr int n = coexistenceTerms;
    std::array<Fine, n> nodes, w, m, p;
    for (int k = 0; k < n; ++k) {
        // (1 - cos((2k + 1) pi / 2n)) / 2 on [0, 1], written with sin^2.
        const Fine angle = Fine(2 * k + 1) * atan(Fine(1.0)) * Fine(4.0) / Fine(4 * n);
        const Fine s = sin(angle);
        nodes[k] = Fine(coexistenceSpan_K) * s * s;
        const auto eq = equilibriumBelowCriticalPoint(critical, nodes[k]);
        if (!eq) {
            return std::nullopt;
        }
        const Fine width = eq->liquid.rho - eq->vapour.rho;
        w[k] = width * width / nodes[k];
        m[k] = ((eq->liquid.rho + eq->vapour.rho) / Fine(2.0) - critical.rho) / nodes[k];
        p[k] = (critical.p - eq->vapour.p) / nodes[k];
    }
    // Newton's divided differences, then expanded to monomial coefficients.
    const auto monomial = [&nodes](std::array<Fine, n> c) {
        for (int j = 1; j < n; ++j) {
            for (int i = n - 1; i >= j; --i) {
                c[i] = (c[i] - c[i - 1]) / (nodes[i] - nodes[i - j]);
            }
        }
        std::array<Fine, n> a;
        for (int i = 0; i < n; ++i) {
            a[i] = Fine(0.0);
        }
        for (int i = n - 1; i >= 0; --i) {
            // a <- a (x - nodes[i]) + c[i]
            for (int j = n - 1; j >= 1; --j) {
                a[j] = a[j - 1] - nodes[i] * a[j];
            }
            a[0] = c[i] - nodes[i] * a[0];
        }
        return a;
    };
    return CoexistencePolynomials{monomial(w), monomial(m), monomial(p)};
}

}  // namespace korva
