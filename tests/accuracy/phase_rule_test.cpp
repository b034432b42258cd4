#include <gtest/gtest.h>

#include <cstdio>

#include "fluid/constants.h"
#include "states/state.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"

using namespace korva;

namespace {

// A (T, p) state a hair off the vapour pressure is the phase the equation's
// own equilibrium makes stable there: liquid above it, vapour below, at
// relative distances down to 1e-12, every kelvin from 165 K to 441 K. The
// vapour pressure is solved at 128 bits at the same double T, and each double
// p compared with it exactly.
TEST(PhaseRule, StablePhaseOnEitherSideOfTheVapourPressure) {
    int wrong = 0;
    for (int kelvin = 165; kelvin <= 441; ++kelvin) {
        const double T = kelvin;
        const auto eq = phaseEquilibriumOfT<Precise>(T);
        ASSERT_TRUE(eq) << "no precise equilibrium at " << T << " K";
        const double psat = eq->vapour.p.toDouble();
        for (const double offset : {-1e-8, -1e-10, -1e-12, 1e-12, 1e-10, 1e-8}) {
            const double p = psat * (1.0 + offset);
            const Phase stable = Precise(p) > eq->vapour.p ? Phase::liquid : Phase::vapour;
            const State s = stateOfTP(T, p);
            if (s.phase != stable || s.status != Status::ok) {
                char row[200];
                std::snprintf(row, sizeof row, "T %.17g K, p %.17g kPa (psat (1 %+g)): %s, %s",
                              T, p, offset, phaseText(s.phase), statusText(s.status));
                ADD_FAILURE() << row << "; stable: " << phaseText(stable);
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// On a cold isotherm the enthalpy is least at the saturated liquid, so an h
// given there is the edge of (T, h)'s reach; the equation's own h' rounded
// to a double, a few roundings of h's terms (tens of times |h|) from the
// engine's, is still a state there from either call: the saturated liquid,
// or the mixture of a rounding's x.
TEST(PhaseRule, TheSaturatedLiquidsEnthalpyIsThatLiquid) {
    for (const double T : {168.5, 176.0, 186.0, 193.5, 196.0, 223.5, 231.0}) {
        const auto eq = phaseEquilibriumOfT<Precise>(T);
        ASSERT_TRUE(eq) << "no precise equilibrium at " << T << " K";
        const double h = eq->liquid.h.toDouble();
        const double rho = (eq->liquid.rho * Precise(FluidConstants::Mw)).toDouble();
        for (const State& s : {stateOfTH(T, h), denserStateOfTH(T, h)}) {
            char row[200];
            std::snprintf(row, sizeof row, "T %.17g K, h %.17g kJ/kg: %s, %s, rho %.17g", T, h,
                          statusText(s.status), phaseText(s.phase), s.rho);
            EXPECT_EQ(s.status, Status::ok) << row;
            // Where the engine's h' lies below the equation's the state is the
            // mixture with x of a rounding, as near the liquid as a double
            // tells (its volume the less certain for the vapour's 1e5 times
            // larger one).
            if (s.phase == Phase::twoPhase) {
                EXPECT_LT(s.x, 1e-14) << row;
            } else {
                EXPECT_EQ(s.phase, Phase::liquid) << row;
                EXPECT_NEAR(s.rho, rho, 1e-12 * rho) << row;
            }
        }
    }
}

}  // namespace
