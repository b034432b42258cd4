/*
 * Compares elementary::exp with an MPFR exponential rounded to nearest, over ranges that include
 * subnormal and near-zero results, and checks a table of special inputs.
 */
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The ranges cover the whole finite domain, with extra samples where results are subnormal and
// where arguments are tiny.
TEST(Exp, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    const std::vector<Range> ranges = {
        {"the engine's exponents, [-40, 10]", 4'000'000, [](Words& w) { return Arguments{w.uniform(-40, 10), 0}; }},
        {"the finite range, [-746, 710]", 2'500'000, [](Words& w) { return Arguments{w.uniform(-746, 710), 0}; }},
        {"subnormal answers, [-745.2, -708.4]", 1'000'000,
         [](Words& w) { return Arguments{w.uniform(-745.2, -708.4), 0}; }},
        {"near 0, |x| in [2^-60, 2^-4]", 1'500'000,
         [](Words& w) { return Arguments{w.withRandomSign(w.logUniform(0x1p-60, 0x1p-4)), 0}; }},
        {"any double (random bits)", 1'000'000, [](Words& w) { return Arguments{w.anyDouble(), 0}; }},
    };
    const Survey s = survey(
        "exp", ranges, [](const Arguments& a) { return elementary::exp(a.x); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_exp(e.value, e.value, MPFR_RNDN);
        });
    // The limits are looser than atan's: the worst error may reach 0.51 ulp, and up to 0.2 percent
    // of samples may be misrounded.
    EXPECT_LT(s.worst, 0.51) << std::hexfloat << s.worstAt.x;
    EXPECT_GT(shareCorrectlyRounded(s), 99.8);
}

TEST(Exp, SpecialCases) {
    // Both signs of zero give exactly 1. Arguments of magnitude 2^-60 also round to 1, because
    // exp(x) − 1 is far below half an ulp of 1.
    expectSpecialCases("exp",
                       {
                           {0.0, 0, 1.0},
                           {-0.0, 0, 1.0},
                           {inf, 0, inf},
                           {-inf, 0, 0.0},
                           {nan, 0, nan},
                           {1.0, 0, 0x1.5bf0a8b145769p+1},          // e
                           {709.8, 0, inf},                         // overflow
                           {-745.2, 0, 0.0},                        // below half the least subnormal
                           {-745.0, 0, 0x0.0000000000001p-1022},    // the least subnormal
                           {0x1p-60, 0, 1.0},
                           {-0x1p-60, 0, 1.0},
                       },
                       [](double x, double) { return elementary::exp(x); });
}

}  // namespace
}  // namespace korva::elementary_test
