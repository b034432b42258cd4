/*
 * Checks elementary::log1p against MPFR's log1p at 128 bits over four ranges of seeded arguments.
 * It demands a worst error under 0.51 ulp and over 99.95 % correctly rounded, then fixes special
 * arguments to the bit.
 */
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Log1p, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    // unit() lies in [0, 1), so its negation covers (-1, 0] and never reaches -1, where log1p is
    // -inf.
    const std::vector<Range> ranges = {
        {"the engine's arguments, (-1, 0]", 3'000'000, [](Words& w) { return Arguments{-w.unit(), 0}; }},
        {"[-0.5, 4]", 2'000'000, [](Words& w) { return Arguments{w.uniform(-0.5, 4), 0}; }},
        {"near 0, |x| in [2^-60, 2^-4]", 2'000'000,
         [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(0x1p-60, 0x1p-4)), 0}; }},
        {"any double above -1 (random bits)", 3'000'000,
         [](Words& w) {
             double x = w.anyDouble();
             // About a quarter of bit patterns are at or below -1 (a negative sign and a magnitude
             // of 1 or more, -inf included), so the loop takes about 4/3 draws on average. NaN
             // patterns fail the comparison and stay; errorOf scores them against MPFR's NaN.
             while (x <= -1.0) {
                 x = w.anyDouble();
             }
             return Arguments{x, 0};
         }},
    };
    const Survey s = survey(
        "log1p", ranges, [](const Arguments& a) { return elementary::log1p(a.x); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_log1p(e.value, e.value, MPFR_RNDN);
        });
    EXPECT_LT(s.worst, 0.51) << std::hexfloat << s.worstAt.x;
    EXPECT_GT(shareCorrectlyRounded(s), 99.95);
}

TEST(Log1p, SpecialCases) {
    // -1 gives -inf and anything below it gives NaN. 0x1p-1074 gives itself because log1p x
    // differs from x by about x^2/2, far below the smallest subnormal's ulp.
    expectSpecialCases("log1p",
                       {
                           {0.0, 0, 0.0},
                           {-0.0, 0, -0.0},
                           {-1.0, 0, -inf},
                           {-2.0, 0, nan},
                           {-inf, 0, nan},
                           {inf, 0, inf},
                           {nan, 0, nan},
                           {1.0, 0, 0x1.62e42fefa39efp-1},  // ln 2
                           {0x1p-1074, 0, 0x1p-1074},
                           {-0x1p-60, 0, -0x1p-60},
                       },
                       [](double x, double) { return elementary::log1p(x); });
}

}  // namespace
}  // namespace korva::elementary_test
