/*
 * Checks elementary::log against MPFR's log at 128 bits over four seeded ranges, among them
 * arguments next to 1 and subnormals. It requires a worst error under 0.51 ulp and over 99.95 %
 * correctly rounded, then fixes special arguments to the bit.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Log, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    // Near 1 the answer is small, so an absolute error that would be harmless elsewhere amounts to
    // many ulps of it. fabs of random bits clears only the sign, so +0, +inf and NaN patterns also
    // occur, and errorOf's special branches score them. Shifting right by 12 zeroes the sign and
    // the eleven exponent bits, which leaves +0 or a positive subnormal.
    const std::vector<Range> ranges = {
        {"the engine's arguments, [1e-9, 1e5]", 4'000'000,
         [](Words& w) { return Arguments{w.logUniform(1e-9, 1e5), 0}; }},
        {"near 1, 1 + [-2^-8, 2^-8]", 2'000'000, [](Words& w) { return Arguments{1.0 + w.uniform(-0x1p-8, 0x1p-8), 0}; }},
        {"any positive double (random bits)", 3'000'000,
         [](Words& w) { return Arguments{std::fabs(w.anyDouble()), 0}; }},
        {"subnormals", 1'000'000,
         [](Words& w) { return Arguments{std::bit_cast<double>(w.next() >> 12), 0}; }},
    };
    const Survey s = survey(
        "log", ranges, [](const Arguments& a) { return elementary::log(a.x); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            mpfr_log(e.value, e.value, MPFR_RNDN);
        });
    EXPECT_LT(s.worst, 0.51) << std::hexfloat << s.worstAt.x;
    EXPECT_GT(shareCorrectlyRounded(s), 99.95);
}

TEST(Log, SpecialCases) {
    // The last case is the largest finite double, whose log is the largest log of any double.
    expectSpecialCases("log",
                       {
                           {1.0, 0, 0.0},
                           {0.0, 0, -inf},
                           {-0.0, 0, -inf},
                           {-1.0, 0, nan},
                           {-inf, 0, nan},
                           {inf, 0, inf},
                           {nan, 0, nan},
                           {2.0, 0, 0x1.62e42fefa39efp-1},  // ln 2
                           {0x1p-1074, 0, -0x1.74385446d71c3p+9},  // -1074 ln 2
                           {0x1.fffffffffffffp+1023, 0, 0x1.62e42fefa39efp+9},
                       },
                       [](double x, double) { return elementary::log(x); });
}

}  // namespace
}  // namespace korva::elementary_test
