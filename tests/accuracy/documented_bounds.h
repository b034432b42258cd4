#pragma once

#include <array>

#include "tests/accuracy/accuracy_regions.h"

namespace korva {

// The accuracy the documentation promises: for each function and region, the
// largest deviation from the exact solution of the same equations, in the
// unit the accuracy tool reports it in (relative, K, kJ/kg or kJ/(kg K)).
// Each is the worst that korva-worksheet-accuracy found against the converged
// engine on its dense grid (1.77 million states) and on a finer one over
// 400-520 K and 0.5-5 MPa, where the worst states lie, rounded up by a fifth
// or more; in the critical region, the worst of a scan at 0.025 K by 0.2 kPa
// around the critical point. The (T, v) functions are exact to rounding: their
// bounds are korva-accuracy's, against the 128-bit evaluation, since the engine
// rounds as much as they do. docs/accuracy.md quotes them.

struct DocumentedStateBound {
    const char* function;
    // compressed liquid, vapour, supercritical, critical region, 500-1000 K
    std::array<double, regionCount> worst;
};

inline constexpr std::array<DocumentedStateBound, 11> documentedStateBounds = {{
    {"VofTP", {5e-4, 5e-3, 6e-3, 0.25, 2e-3}},
    {"ZofTP", {1.5e-3, 4e-3, 5e-3, 0.25, 1e-3}},
    {"HofTP", {0.03, 0.1, 0.15, 8.0, 0.05}},
    {"SofTP", {5e-5, 2.5e-4, 3.5e-4, 0.02, 1.5e-4}},
    {"TofPH", {0.03, 0.05, 0.06, 0.1, 0.04}},
    {"TofPS", {0.02, 0.05, 0.06, 0.1, 0.05}},
    {"HofPS", {0.05, 0.1, 0.1, 8.0, 0.06}},
    // The (T, v) functions evaluate the equation directly: rounding only,
    // except the pressure of a liquid at a pressure near zero, which is a
    // small difference of large terms.
    {"PofTV", {1e-6, 5e-15, 5e-14, 1e-13, 2e-14}},
    {"HofTV", {1e-12, 1e-12, 1e-12, 1e-12, 2e-12}},
    {"SofTV", {5e-15, 5e-15, 5e-15, 5e-15, 5e-15}},
    {"ZofTV", {1e-6, 5e-15, 5e-14, 1e-13, 2e-14}},
}};

// The saturation functions against the equation's own phase equilibrium,
// from 165 K to within 0.5 K of the critical temperature.
struct DocumentedSaturationBound {
    const char* function;
    double worst;
};

inline constexpr std::array<DocumentedSaturationBound, 8> documentedSaturationBounds = {{
    {"Psat", 3e-4},
    {"Tsat", 0.015},
    {"Vf", 1e-3},
    {"Vg", 2e-3},
    {"Hf", 0.06},
    {"Hg", 0.05},
    {"Sf", 1.5e-4},
    {"Sg", 1.5e-4},
}};

}  // namespace korva
