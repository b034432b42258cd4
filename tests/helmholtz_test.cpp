/*
 * Checks the Helmholtz routines, each taking delta then tau, in five ways. First against a table
 * of values at (1.3, 1.7). Then against coefficient sums at (1, 1), and against the two
 * critical-point conditions. Then each derivative against a central difference of the routine one
 * order below it. Last, at delta of zero or below. Every routine shares the Routine signature, so
 * the tests can hold them in tables of function pointers.
 */
#include "tests/reference/helmholtz.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/check_values.h"

using namespace korva;

namespace {

using Routine = double (*)(double, double);

// One table row: the routine, the value expected from it, and the name streamed into a failure
// message.
struct Published {
    const char* name;
    Routine routine;
    double value;
};

}  // namespace

TEST(Helmholtz, CheckValuesAtDelta1p3Tau1p7) {
    // Each routine is checked with agreesToDigits at 10, so the expected values carry ten
    // significant digits.
    const Published rows[] = {
        {"alpha0", alpha0, -2.991141996},        {"alpha0_t", alpha0_t, 24.43495375},
        {"arPoly", arPoly, -3.388010723},        {"arPoly_d", arPoly_d, -4.699178168},
        {"arPoly_dd", arPoly_dd, -1.446341000},  {"arPoly_ddd", arPoly_ddd, 4.838812019},
        {"arPoly_t", arPoly_t, -2.773956374},    {"arExp", arExp, -0.7993333085},
        {"arExp_d", arExp_d, 5.327378187},       {"arExp_dd", arExp_dd, -0.7777621375},
        {"arExp_ddd", arExp_ddd, -26.94849775},  {"arExp_t", arExp_t, -1.942236086},
        {"arGauss", arGauss, -0.4876733879},     {"arGauss_d", arGauss_d, -2.072539289},
        {"arGauss_dd", arGauss_dd, 3.892890900}, {"arGauss_ddd", arGauss_ddd, 19.40170101},
        {"arGauss_t", arGauss_t, -2.241050873},  {"alphaR", alphaR, -4.675017420},
        {"alphaR_d", alphaR_d, -1.444339269},    {"alphaR_dd", alphaR_dd, 1.668787762},
        {"alphaR_ddd", alphaR_ddd, -2.707984716}, {"alphaR_t", alphaR_t, -6.957243333},
    };
    for (const Published& row : rows) {
        // Streaming row.name makes a failing row name its routine instead of only the shared
        // expression.
        EXPECT_TRUE(agreesToDigits(row.routine(1.3, 1.7), row.value, 10)) << row.name;
    }
}

// At delta = tau = 1 every power of delta and tau is 1. The polynomial sum then reduces to a sum
// of coefficients, and its derivatives to coefficients times exponents. The digits asked (8, 9,
// 10) match how many the expected constants carry.
TEST(Helmholtz, PolynomialSumsAtTheCriticalPointAreCoefficientSums) {
    EXPECT_TRUE(agreesToDigits(arPoly(1.0, 1.0), -0.83522082, 8));
    EXPECT_TRUE(agreesToDigits(arPoly_d(1.0, 1.0), -1.63707798, 9));
    EXPECT_TRUE(agreesToDigits(arPoly_t(1.0, 1.0), -1.916997185, 10));
}

TEST(Helmholtz, CriticalConditionsHoldClosely) {
    // At the critical point dp/drho = 0 in reduced form gives 1 + 2 delta alphaR_d + delta^2
    // alphaR_dd = 0. The second condition gives 2 delta alphaR_d + 4 delta^2 alphaR_dd + delta^3
    // alphaR_ddd = 0. Both are written here at delta = 1.
    const double first = 1.0 + 2.0 * alphaR_d(1.0, 1.0) + alphaR_dd(1.0, 1.0);
    const double second = 2.0 * alphaR_d(1.0, 1.0) + 4.0 * alphaR_dd(1.0, 1.0) + alphaR_ddd(1.0, 1.0);
    // The sums are not exactly zero, so the test pins their small residuals (-7.14e-8, 2.34e-7) to
    // 3 digits rather than asking for zero.
    EXPECT_TRUE(agreesToDigits(first, -7.14e-8, 3)) << show(first);
    EXPECT_TRUE(agreesToDigits(second, 2.34e-7, 3)) << show(second);
}

TEST(Helmholtz, DerivativesAgreeWithCentralDifferences) {
    struct Pair {
        const char* name;
        Routine derivative;
        Routine of;
        // Chooses whether the difference is taken in tau (true) or in delta (false).
        bool inTau;
    };
    // Second and third derivatives are differenced from the derivative one order below, so each
    // pair tests a single first difference. alpha0 appears only with its tau derivative.
    const Pair pairs[] = {
        {"alpha0_t", alpha0_t, alpha0, true},
        {"arPoly_d", arPoly_d, arPoly, false},     {"arPoly_dd", arPoly_dd, arPoly_d, false},
        {"arPoly_ddd", arPoly_ddd, arPoly_dd, false}, {"arPoly_t", arPoly_t, arPoly, true},
        {"arExp_d", arExp_d, arExp, false},        {"arExp_dd", arExp_dd, arExp_d, false},
        {"arExp_ddd", arExp_ddd, arExp_dd, false}, {"arExp_t", arExp_t, arExp, true},
        {"arGauss_d", arGauss_d, arGauss, false},  {"arGauss_dd", arGauss_dd, arGauss_d, false},
        {"arGauss_ddd", arGauss_ddd, arGauss_dd, false}, {"arGauss_t", arGauss_t, arGauss, true},
    };
    const double delta = 1.3;
    const double tau = 1.7;
    // With h = 1e-5 the truncation error is of order h^2 = 1e-10, and round-off about 1e-16 / 1e-5
    // = 1e-11. Both sit below the relative tolerance of 1e-8.
    const double h = 1e-5;
    for (const Pair& pair : pairs) {
        const double difference =
            pair.inTau ? (pair.of(delta, tau + h) - pair.of(delta, tau - h)) / (2.0 * h)
                       : (pair.of(delta + h, tau) - pair.of(delta - h, tau)) / (2.0 * h);
        const double analytic = pair.derivative(delta, tau);
        // The tolerance is relative to the analytic value, so an analytic result of exactly zero
        // would demand exact equality.
        EXPECT_NEAR(analytic, difference, 1e-8 * std::fabs(analytic))
            << pair.name << ": analytic " << show(analytic) << ", difference " << show(difference);
    }
}

// Fixes the behaviour at delta = 0 and delta = -0.5. alphaR is exactly 0 at delta = 0 while
// alphaR_d is finite. alpha0 gives -infinity at 0 and NaN below it. alphaR_dd and alphaR_ddd give
// NaN at 0.
TEST(Helmholtz, OutsideThePhysicalDomain) {
    EXPECT_TRUE(agreesToDigits(alphaR(-0.5, 1.5), 2.137874870, 10));
    EXPECT_TRUE(agreesToDigits(alphaR_d(-0.5, 1.5), -5.520424030, 10));
    EXPECT_EQ(alphaR(0.0, 1.5), 0.0);
    EXPECT_TRUE(agreesToDigits(alphaR_d(0.0, 1.5), -3.951141252, 10));
    EXPECT_EQ(alpha0(0.0, 1.5), -INFINITY);
    EXPECT_TRUE(std::isnan(alpha0(-0.5, 1.5)));
    EXPECT_TRUE(std::isnan(alphaR_dd(0.0, 1.5)));
    EXPECT_TRUE(std::isnan(alphaR_ddd(0.0, 1.5)));
    // Although alphaR_dd and alphaR_ddd are NaN at delta = 0, every residual routine in this list
    // must be finite at delta = -0.5.
    const Routine residual[] = {alphaR, alphaR_d, alphaR_dd, alphaR_ddd, alphaR_t};
    for (Routine routine : residual) {
        EXPECT_TRUE(std::isfinite(routine(-0.5, 1.5)));
    }
}
