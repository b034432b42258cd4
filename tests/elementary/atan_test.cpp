/*
 * Compares elementary::atan with an MPFR arctangent rounded to nearest, over sampled argument
 * ranges, and checks a table of special inputs.
 */
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// survey draws the stated number of arguments from each range, reports the worst error found in
// ulps, and counts how often the result is correctly rounded.
TEST(Atan, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    const std::vector<Range> ranges = {
        {"the conductivity's arguments, [1e-6, 1e4]", 4'000'000,
         [](Words& w) { return Arguments{w.logUniform(1e-6, 1e4), 0}; }},
        {"[-1, 1]", 2'000'000, [](Words& w) { return Arguments{w.uniform(-1, 1), 0}; }},
        {"|x| in [1, 2^60]", 2'000'000, [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(1, 0x1p60)), 0}; }},
        {"any double (random bits)", 2'000'000, [](Words& w) { return Arguments{w.anyDouble(), 0}; }},
    };
    const Survey s = survey(
        "atan", ranges, [](const Arguments& a) { return elementary::atan(a.x); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_atan(e.value, e.value, MPFR_RNDN);
        });
    // The worst argument is printed in hex so that the exact double can be reproduced.
    EXPECT_LT(s.worst, 0.502) << std::hexfloat << s.worstAt.x;
    // The share is a percentage, so at most 0.01 percent of the samples may be misrounded.
    EXPECT_GT(shareCorrectlyRounded(s), 99.99);
}

TEST(Atan, SpecialCases) {
    // Signed zero keeps its sign, and the least subnormal returns itself. 2^60 is already pi/2
    // after rounding.
    expectSpecialCases("atan",
                       {
                           {0.0, 0, 0.0},
                           {-0.0, 0, -0.0},
                           {inf, 0, 0x1.921fb54442d18p+0},  // pi/2
                           {-inf, 0, -0x1.921fb54442d18p+0},
                           {nan, 0, nan},
                           {1.0, 0, 0x1.921fb54442d18p-1},  // pi/4
                           {-1.0, 0, -0x1.921fb54442d18p-1},
                           {0x1p-1074, 0, 0x1p-1074},
                           {0x1p60, 0, 0x1.921fb54442d18p+0},
                       },
                       [](double x, double) { return elementary::atan(x); });
}

}  // namespace
}  // namespace korva::elementary_test
