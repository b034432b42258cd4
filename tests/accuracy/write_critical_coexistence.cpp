// Writes states/critical_coexistence.h: the equation's coexistence curve
// within 12.5 mK below its own critical point as Chebyshev series, from
// phase equilibria solved at 256 bits. tests/accuracy/critical_point_test.cpp
// checks that the header holds what this writes.
//   write-critical-coexistence > states/critical_coexistence.h
#include <cstdio>

#include "tests/accuracy/precise_critical_coexistence.h"

using namespace korva;

namespace {

void printArray(const char* name, const std::array<Fine, coexistenceTerms>& values) {
    std::printf("inline constexpr std::array<double, terms> %s = {\n", name);
    for (const Fine& value : values) {
        std::printf("    %.17g,\n", value.toDouble());
    }
    std::printf("};\n");
}

}  // namespace

int main() {
    std::fprintf(stderr, "write-critical-coexistence: the critical point at 256 bits\n");
    const PreciseCriticalPoint<Fine> critical = criticalPointOf<Fine>();
    std::fprintf(stderr, "write-critical-coexistence: %d phase equilibria below it\n",
                 coexistenceTerms);
    const auto polynomials = coexistencePolynomialsOf(critical);
    if (!polynomials) {
        std::fprintf(stderr,
                     "write-critical-coexistence: a phase equilibrium did not converge; check "
                     "the starting curve in precise_critical_coexistence.h\n");
        return 1;
    }
    std::printf(R"(#pragma once

#include <array>

// Written by tests/accuracy/write_critical_coexistence.cpp; do not edit.
// The equation's phase equilibrium at T = Tc - d for 0 < d <= span_K, Tc its
// own critical temperature (states/critical_point.h) and densities molar
// (mol/dm3): (rhoL - rhoV)^2 = d W(d), (rhoL + rhoV)/2 - rhoc = d M(d) and
// pc - psat = d P(d) (kPa), each a Chebyshev series in x = 2 d / span_K - 1,
// sum c_j T_j(x), coefficients lowest first.
namespace korva::CriticalCoexistence {
inline constexpr int terms = %d;
inline constexpr double span_K = %.17g;
// What the double nearest Tc leaves out: Tc - T is (T_K - T) + TLow_K.
inline constexpr double TLow_K = %.17g;
// clang-format off
)",
                coexistenceTerms, coexistenceSpan_K,
                (critical.T - Fine(critical.T.toDouble())).toDouble());
    printArray("widthSquared", polynomials->widthSquared);
    printArray("middle", polynomials->middle);
    printArray("pressureDrop", polynomials->pressureDrop);
    std::printf("// clang-format on\n}  // namespace korva::CriticalCoexistence\n");
    return 0;
}
