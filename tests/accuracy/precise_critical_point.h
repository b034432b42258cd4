#pragma once

#include "fluid/constants.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"

namespace korva {

// The equation of state's own critical point: the one (rho, T) where the
// isotherm is flat and inflected, (dp/drho)_T = 0 and (d2p/drho2)_T = 0.
// Densities molar (mol/dm3), T in K, p in kPa.
template <class Real>
struct PreciseCriticalPoint {
    Real T;
    Real rho;
    Real p;
};

namespace precise_detail {

// (dp/drho)_T and its density derivative, the second by a central difference:
// at a relative step of 1e-20 its truncation (1e-40) and its rounding at 256
// bits (1e-57) both lie far below what a double holds.
template <class Real>
Real slopeOfDensity(const Real& rho, const Real& T) {
    return preciseStateOf(rho, T).dPdRho;
}

template <class Real>
Real curvatureOfDensity(const Real& rho, const Real& T) {
    const Real step = rho * Real(1e-20);
    return (slopeOfDensity(rho + step, T) - slopeOfDensity(rho - step, T)) / (step + step);
}

// At T, the density where the isotherm's slope is least (the curvature's
// root), by secant steps from two densities beside the published one.
template <class Real>
Real densityOfLeastSlope(const Real& T) {
    Real a(FluidConstants::Dc * 0.999), b(FluidConstants::Dc * 1.001);
    Real fa = curvatureOfDensity(a, T), fb = curvatureOfDensity(b, T);
    for (int i = 0; i < 60 && (fb < fa || fa < fb); ++i) {
        const Real next = b - fb * (b - a) / (fb - fa);
        a = b;
        fa = fb;
        b = next;
        fb = curvatureOfDensity(b, T);
        if (fabs((b - a) / b) < Real(1e-45)) {
            break;
        }
    }
    return b;
}

}  // namespace precise_detail

// The least slope of an isotherm falls through zero at the critical
// temperature (above it every isotherm rises); secant steps in T on that
// least slope, each with its own density of least slope, find both.
template <class Real>
PreciseCriticalPoint<Real> criticalPointOf() {
    using precise_detail::densityOfLeastSlope;
    using precise_detail::slopeOfDensity;
    const auto leastSlope = [](const Real& T) { return slopeOfDensity(densityOfLeastSlope(T), T); };
    Real a(FluidConstants::Tc), b(FluidConstants::Tc + 1e-4);
    Real fa = leastSlope(a), fb = leastSlope(b);
    for (int i = 0; i < 60 && (fb < fa || fa < fb); ++i) {
        const Real next = b - fb * (b - a) / (fb - fa);
        a = b;
        fa = fb;
        b = next;
        fb = leastSlope(b);
        if (fabs((b - a) / b) < Real(1e-45)) {
            break;
        }
    }
    const Real rho = densityOfLeastSlope(b);
    return PreciseCriticalPoint<Real>{b, rho, preciseStateOf(rho, b).p};
}

}  // namespace korva
