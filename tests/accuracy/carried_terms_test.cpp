#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fluid/coefficients.h"
#include "fluid/constants.h"
#include "states/reduced_helmholtz.h"
#include "tests/accuracy/multiprecision.h"

using namespace korva;

// Terms carried to T or delta from those at a nearby one, against the same
// terms evaluated in 128 bits at the very doubles tau and delta the engine
// uses: each exponential within the roundings of its argument (which the
// direct way has too, a few ulp of the argument's size) and a few ulp more;
// each logarithm within a few ulp. A series that lost a term or a sign would
// miss by 1e-13 at the smallest step tried and by far more at the largest.

namespace {

namespace IC = IdealCoefficients;
constexpr double eps = std::numeric_limits<double>::epsilon();

// The relative steps from which the terms are carried: rounding-sized ones,
// a solver's last steps, its second from a good start, and up to the largest
// carried (1e-5).
constexpr double steps[] = {-9.9e-6, -2e-6, -3e-8, -1e-10, 2.2e-16,
                            1e-13,   4e-9,  2e-7,  3e-6,   9.9e-6};

double relativeMiss(double value, const Precise& exact) {
    return toDouble(fabs((Precise(value) - exact) / exact));
}

TEST(CarriedTerms, TemperatureTermsMatchThePreciseOnes) {
    for (double T = 166.0; T <= 1000.0; T += 23.3) {
        for (const double step : steps) {
            const TemperatureTerms tt = temperatureTermsNear(temperatureTermsOf(T * (1.0 + step)), T);
            ASSERT_EQ(tt.T, T);
            const Precise tau(tt.tau);
            ASSERT_EQ(tt.tau, FluidConstants::Tc / T);
            const Precise logTau = log(tau);
            for (int k = 0; k < ResidualCoefficients::end; ++k) {
                Precise argument = Precise(ResidualCoefficients::t[k]) * logTau;
                if (k >= ResidualCoefficients::gaussBegin) {
                    const Precise shift = tau - Precise(ResidualCoefficients::gamma[k]);
                    argument = argument - Precise(ResidualCoefficients::beta[k]) * shift * shift;
                }
                // A quarter-integer t is a product of 4 t fourth roots, a
                // rounding each.
                const double products = k < ResidualCoefficients::gaussBegin ? 4.0 * ResidualCoefficients::t[k] : 0.0;
                const double bound = (4.0 + products + 2.0 * std::fabs(toDouble(argument))) * eps;
                EXPECT_LE(relativeMiss(tt.factor[k], exp(argument)), bound)
                    << "row " << k << " at " << T << " K, carried " << step;
            }
            EXPECT_LE(toDouble(fabs(Precise(tt.logTau) - logTau)), 2.0 * eps) << T << ' ' << step;
            const Precise E0argument = -(Precise(IC::u) * tau) / Precise(FluidConstants::Tc);
            const double E0bound = (4.0 + 2.0 * std::fabs(toDouble(E0argument))) * eps;
            EXPECT_LE(relativeMiss(tt.E0, exp(E0argument)), E0bound) << T << ' ' << step;
            // ln(1 - E0) moves by E0 / (1 - E0) times E0's relative error.
            EXPECT_LE(toDouble(fabs(Precise(tt.logOneLessE0) - log(Precise(1.0) - exp(E0argument)))),
                      4.0 * eps * std::fabs(tt.logOneLessE0) + tt.E0 / (1.0 - tt.E0) * E0bound)
                << T << ' ' << step;
        }
    }
}

TEST(CarriedTerms, DensityTermsMatchThePreciseOnes) {
    for (double delta = 1e-4; delta < 3.6; delta *= 1.37) {
        for (const double step : steps) {
            const DensityTerms dt = densityTermsNear(densityTermsOf(delta * (1.0 + step)), delta);
            ASSERT_EQ(dt.delta, delta);
            const Precise d(delta);
            EXPECT_LE(toDouble(fabs(Precise(dt.logDelta) - log(d))), 2.0 * eps * std::fabs(dt.logDelta))
                << delta << ' ' << step;
            EXPECT_LE(relativeMiss(dt.expOfMinusPower[1], exp(-d)), (3.0 + 2.0 * delta) * eps)
                << delta << ' ' << step;
            EXPECT_LE(relativeMiss(dt.expOfMinusPower[2], exp(-(d * d))),
                      (3.0 + 2.0 * delta * delta) * eps)
                << delta << ' ' << step;
            for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
                const Precise shift = d - Precise(ResidualCoefficients::epsilon[k]);
                const Precise argument = -Precise(ResidualCoefficients::eta[k]) * shift * shift;
                const double bound = (4.0 + 2.0 * std::fabs(toDouble(argument))) * eps;
                EXPECT_LE(relativeMiss(dt.gaussian[k], exp(argument)), bound)
                    << "row " << k << " at delta " << delta << ", carried " << step;
            }
        }
    }
}

// Beyond 1e-5, or from terms never formed, the terms are formed
// directly: the same bits as the direct way.
TEST(CarriedTerms, FarOrEmptyTermsAreFormedDirectly) {
    for (const double step : {1.1e-5, -3e-5, 0.2}) {
        const double T = 300.0;
        const TemperatureTerms carried = temperatureTermsNear(temperatureTermsOf(T * (1.0 + step)), T);
        const TemperatureTerms direct = temperatureTermsOf(T);
        for (int k = 0; k < ResidualCoefficients::end; ++k) {
            EXPECT_EQ(carried.factor[k], direct.factor[k]) << step;
        }
        EXPECT_EQ(carried.alpha0LessLogDelta, direct.alpha0LessLogDelta) << step;
        const double delta = 1.7;
        const DensityTerms near = densityTermsNear(densityTermsOf(delta * (1.0 + step)), delta);
        const DensityTerms formed = densityTermsOf(delta);
        for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
            EXPECT_EQ(near.gaussian[k], formed.gaussian[k]) << step;
        }
        EXPECT_EQ(near.logDelta, formed.logDelta) << step;
    }
    EXPECT_EQ(temperatureTermsNear(TemperatureTerms{}, 250.0).factor[3],
              temperatureTermsOf(250.0).factor[3]);
    EXPECT_EQ(densityTermsNear(DensityTerms{}, 0.3).gaussian[12], densityTermsOf(0.3).gaussian[12]);
}

}  // namespace
