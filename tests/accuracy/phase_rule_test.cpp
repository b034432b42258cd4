#include <gtest/gtest.h>

#include <cstdio>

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
    for (double T = 165.0; T <= 441.0; T += 1.0) {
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

}  // namespace
