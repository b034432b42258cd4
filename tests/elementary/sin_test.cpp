/*
 * Checks elementary::sin against MPFR's sin at 128 bits. A survey of six seeded ranges, from tiny
 * and moderate arguments to huge ones and near multiples of pi/64, must stay under 0.502 ulp and
 * over 99.99 % correctly rounded. A fixed list of doubles nearest multiples of pi/2 is checked in
 * both signs, and special arguments are fixed to the bit.
 */
#include <cmath>
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Sin, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    const std::vector<Range> ranges = {
        {"the viscosity's arguments, [-10, 40]", 3'000'000, [](Words& w) { return Arguments{w.uniform(-10, 40), 0}; }},
        {"[-2^17, 2^17]", 2'000'000, [](Words& w) { return Arguments{w.uniform(-0x1p17, 0x1p17), 0}; }},
        {"small, |x| in [2^-30, 1]", 1'000'000,
         [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(0x1p-30, 1)), 0}; }},
        {"large, |x| in [2^17, 2^1023]", 2'000'000,
         [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(0x1p17, 0x1p1023)), 0}; }},
        {"near multiples of pi/64, k pi/64 with k < 2^24", 1'000'000,
         [](Words& w) {
             // The floor gives an integer k from 1 to 2^24 - 1. Multiplying by the double nearest
             // pi/64 lands next to k pi/64, not on it.
             return Arguments{std::floor(w.uniform(1, 0x1p24)) * (3.141592653589793 / 64), 0};
         }},
        {"any double (random bits)", 1'000'000, [](Words& w) { return Arguments{w.anyDouble(), 0}; }},
    };
    const Survey s = survey(
        "sin", ranges, [](const Arguments& a) { return elementary::sin(a.x); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_sin(e.value, e.value, MPFR_RNDN);
        });
    // The worst answer may exceed half an ulp by only 0.002, the tightest bound among these
    // surveys.
    EXPECT_LT(s.worst, 0.502) << std::hexfloat << s.worstAt.x;
    EXPECT_GT(shareCorrectlyRounded(s), 99.99);
}

// The argument reduction where it is hardest: the doubles nearest a multiple
// of pi/2 (the first is the nearest of the whole double range), where
// sin x is tiny or next to 1, against MPFR.
TEST(Sin, DoublesNearestMultiplesOfHalfPi) {
    const double hardest[] = {0x1.6ac5b262ca1ffp+849, 0x1.921fb54442d18p+1, 0x1.921fb54442d18p+0,
                              0x1.921fb54442d18p+2, 0x1.2d97c7f3321d2p+1, 0x1.fd69eb2d3ecc3p+63,
                              0x1.c463abeccb2bbp+6, 0x1.3f8d09f8aa1c3p+1009, 1e22, 0x1.fffffffffffffp+1023};
    // A single Exact serves all twenty arguments, since each is set afresh from the double.
    Exact e;
    for (const double x : hardest) {
        // Each sign's exact value comes from MPFR on its own, rather than by negating the other
        // answer.
        for (const double signedX : {x, -x}) {
            mpfr_set_d(e.value, signedX, MPFR_RNDN);
            mpfr_sin(e.value, e.value, MPFR_RNDN);
            const Error error = errorOf(elementary::sin(signedX), e);
            // Only the error bound is checked here; the share correctly rounded is not.
            EXPECT_LT(error.ulps, 0.502) << std::hexfloat << signedX;
        }
    }
}

TEST(Sin, SpecialCases) {
    // sin of ±inf is NaN. 0x1p-30 gives itself because sin x differs from x by about x^3/6, some
    // 2^-92.6, which is below half its ulp, 2^-83.
    expectSpecialCases("sin",
                       {
                           {0.0, 0, 0.0},
                           {-0.0, 0, -0.0},
                           {inf, 0, nan},
                           {-inf, 0, nan},
                           {nan, 0, nan},
                           {0x1p-1074, 0, 0x1p-1074},
                           {-0x1p-1074, 0, -0x1p-1074},
                           {0x1p-30, 0, 0x1p-30},
                       },
                       [](double x, double) { return elementary::sin(x); });
}

}  // namespace
}  // namespace korva::elementary_test
