#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "fluid/constants.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"

using namespace korva;

// The precise phase equilibria at T and at p: two solvers of the same
// equations that must meet, and a physical identity they must obey.

namespace {

using FluidConstants::Mw;

// From 165 K into the last ten microkelvin below Tc.
constexpr double temperatures[] = {165.0, 200.0, 250.0, 322.2,   380.0,    420.0,     436.0,
                                   441.0, 441.7, 441.8, 441.809, 441.8099, 441.80999, 441.809999};

// Clapeyron: dp/dT along the saturation line is (h'' - h') / (T (v'' - v')),
// here in kPa/K with h in kJ/kg and v in m3/kg.
Precise clapeyronSlope(const PhaseEquilibrium<Precise>& eq) {
    const Precise vL = Precise(1.0) / (eq.liquid.rho * Precise(Mw));
    const Precise vV = Precise(1.0) / (eq.vapour.rho * Precise(Mw));
    return (eq.vapour.h - eq.liquid.h) / (eq.T * (vV - vL));
}

// The equilibrium at the double nearest the vapour pressure at T lies at T
// shifted by the rounding of that pressure, by Clapeyron's slope.
TEST(PreciseSaturation, EquilibriumAtPressureMeetsTheOneAtTemperature) {
    for (const double T : temperatures) {
        const auto atT = phaseEquilibriumOfT<Precise>(T);
        ASSERT_TRUE(atT) << "no equilibrium at T " << T;
        const double p = atT->vapour.p.toDouble();
        const auto atP = phaseEquilibriumOfP<Precise>(p);
        ASSERT_TRUE(atP) << "no equilibrium at p " << p << " (T " << T << ")";
        const Precise expectedT = Precise(T) + (Precise(p) - atT->vapour.p) / clapeyronSlope(*atT);
        const double dT = ((atP->T - expectedT) / expectedT).toDouble();
        // Both sides balance pressure and Gibbs energy to the last digits kept.
        const double pBalance = ((atP->liquid.p - atP->vapour.p) / Precise(p)).toDouble();
        const double gBalance = (atP->liquid.gibbsOverRT - atP->vapour.gibbsOverRT).toDouble();
        const double liquidDensity =
            ((atP->liquid.rho - atT->liquid.rho) / atT->liquid.rho).toDouble();
        EXPECT_LT(std::fabs(dT), 1e-24) << "T " << T << ", p " << p;
        EXPECT_LT(std::fabs(pBalance), 1e-28) << "T " << T;
        EXPECT_LT(std::fabs(gBalance), 1e-28) << "T " << T;
        // The rounding of p moves the liquid density by about 1e-16 at most,
        // far less near the critical point than a wrong root would.
        EXPECT_LT(std::fabs(liquidDensity), 1e-12) << "T " << T;
    }
}

// Equal pressure and equal Gibbs energy imply Clapeyron's equation; a central
// difference of the vapour pressure over +-10 microkelvin checks it (truncation
// below 1e-12 relative at that step, the solutions exact to 1e-27).
TEST(PreciseSaturation, VapourPressureObeysClapeyron) {
    for (const double T : {170.0, 250.0, 330.0, 400.0, 440.0, 441.5}) {
        const double dT = 1e-5;
        const auto at = phaseEquilibriumOfT<Precise>(T);
        const auto above = phaseEquilibriumOfT<Precise>(T + dT);
        const auto below = phaseEquilibriumOfT<Precise>(T - dT);
        ASSERT_TRUE(at && above && below) << "T " << T;
        // T +- dT are rounded to doubles; their difference is exact.
        const Precise difference =
            (above->vapour.p - below->vapour.p) / Precise((T + dT) - (T - dT));
        const Precise slope = clapeyronSlope(*at);
        const double relative = ((slope - difference) / slope).toDouble();
        char row[200];
        std::snprintf(row, sizeof row, "T %.17g K: Clapeyron %.17g, difference %.17g kPa/K", T,
                      slope.toDouble(), difference.toDouble());
        EXPECT_LT(std::fabs(relative), 1e-11) << row;
    }
}

// No equilibrium above the critical point, in temperature or in pressure
// (the equation's own critical pressure is about 1869.027 kPa).
TEST(PreciseSaturation, NoneAboveTheCriticalPoint) {
    EXPECT_FALSE(phaseEquilibriumOfT<Precise>(441.82));
    EXPECT_FALSE(phaseEquilibriumOfT<Precise>(500.0));
    EXPECT_FALSE(phaseEquilibriumOfP<Precise>(1869.1));
    EXPECT_FALSE(phaseEquilibriumOfP<Precise>(5000.0));
}

}  // namespace
