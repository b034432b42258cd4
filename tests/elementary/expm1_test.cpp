/*
 * Checks elementary::expm1 against MPFR's expm1 at 128 bits. A survey draws seeded arguments from
 * five ranges and scores each answer in ulps of the exact value. It requires the worst error under
 * 0.51 ulp and more than 99.8 % correctly rounded. A table then fixes special arguments to the
 * bit.
 */
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Expm1, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    const std::vector<Range> ranges = {
        {"the conductivity's arguments, [-40, 0]", 3'000'000,
         [](Words& w) { return Arguments{w.uniform(-40, 0), 0}; }},
        {"[-1, 1]", 2'000'000, [](Words& w) { return Arguments{w.uniform(-1, 1), 0}; }},
        {"near 0, |x| in [2^-60, 2^-4]", 2'000'000,
         [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(0x1p-60, 0x1p-4)), 0}; }},
        {"the finite range, [-40, 710]", 2'000'000, [](Words& w) { return Arguments{w.uniform(-40, 710), 0}; }},
        {"any double (random bits)", 1'000'000, [](Words& w) { return Arguments{w.anyDouble(), 0}; }},
    };
    const Survey s = survey(
        "expm1", ranges, [](const Arguments& a) { return elementary::expm1(a.x); },
        [](Exact& e, const Arguments& a) {
            // At 128 bits the double converts exactly, so the only rounding before errorOf is
            // MPFR's own, far finer than a double's ulp.
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_expm1(e.value, e.value, MPFR_RNDN);
        });
    // Hexfloat prints the worst argument exactly, so it can be passed back to expm1 as it stands.
    EXPECT_LT(s.worst, 0.51) << std::hexfloat << s.worstAt.x;
    EXPECT_GT(shareCorrectlyRounded(s), 99.8);
}

TEST(Expm1, SpecialCases) {
    // -50 gives -1 because e^-50, about 2e-22, is below half an ulp of 1. 0x1p-60 gives itself
    // because the next term, 2^-121, is below half its ulp, 2^-113.
    expectSpecialCases("expm1",
                       {
                           {0.0, 0, 0.0},
                           {-0.0, 0, -0.0},
                           {inf, 0, inf},
                           {-inf, 0, -1.0},
                           {nan, 0, nan},
                           {709.8, 0, inf},
                           {-50.0, 0, -1.0},
                           {0x1p-1074, 0, 0x1p-1074},
                           {-0x1p-1074, 0, -0x1p-1074},
                           {0x1p-60, 0, 0x1p-60},
                       },
                       [](double x, double) { return elementary::expm1(x); });
}

}  // namespace
}  // namespace korva::elementary_test
