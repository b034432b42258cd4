/*
 * Checks elementary::pow and elementary::PowersOf. A survey scores pow against MPFR's pow at 128
 * bits over five seeded ranges of (x, y), and a table fixes special arguments and exact powers to
 * the bit. A third test requires PowersOf(x)(y) to return exactly pow(x, y)'s bits over fixed and
 * random bases and exponents.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "elementary/elementary.h"
#include "tests/elementary/mpfr_comparison.h"

namespace korva::elementary_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A positive finite double from random bits.
double anyPositive(Words& w) {
    double x = std::fabs(w.anyDouble());
    // Redraws +0, infinity and NaN patterns (NaN fails both comparisons), so the result is
    // positive and finite, subnormals included.
    while (!(x > 0.0 && x < inf)) {
        x = std::fabs(w.anyDouble());
    }
    return x;
}

TEST(Pow, WithinHalfAnUlpAndAlmostAlwaysCorrectlyRounded) {
    // In the last range, floor(uniform(-40, 41)) / 2 runs over -20, -19.5, ..., 20, so square
    // roots and powers that are exact doubles occur.
    const std::vector<Range> ranges = {
        {"the engine's: x in [0.01, 10], y in [-3, 11]", 4'000'000,
         [](Words& w) { return Arguments{w.logUniform(0.01, 10), w.uniform(-3, 11)}; }},
        {"any x > 0, y with x^y in [2^-1075, 2^1024]", 3'000'000,
         [](Words& w) {
             const double x = anyPositive(w);
             // y = t / ln x, with t uniform in [-745, 709], makes ln(x^y) = t, so x^y spans about
             // e^-745 to e^709. For x = 2, t = -745 gives y ≈ -1075, that is 2^-1075.
             // nearestDouble keeps ln x the same on every machine.
             return Arguments{x, w.uniform(-745, 709) / nearestDouble(mpfr_log, x)};
         }},
        {"x in 1 + [-2^-20, 2^-20], |y| up to 1e7", 1'000'000,
         [](Words& w) { return Arguments{1.0 + w.uniform(-0x1p-20, 0x1p-20), w.uniform(-1e7, 1e7)}; }},
        {"negative x in [-10, -0.1], integer y in [-60, 60]", 1'000'000,
         [](Words& w) {
             // floor of a value in [-60, 61) is an integer from -60 to 60, so the negative base
             // has a real power whose sign follows y's parity.
             return Arguments{-w.logUniform(0.1, 10), std::floor(w.uniform(-60, 61))};
         }},
        {"x in [1e-3, 1e3], y a multiple of 1/2 in [-20, 20]", 1'000'000,
         [](Words& w) { return Arguments{w.logUniform(1e-3, 1e3), std::floor(w.uniform(-40, 41)) / 2}; }},
    };
    const Survey s = survey(
        "pow", ranges, [](const Arguments& a) { return elementary::pow(a.x, a.y); },
        [](Exact& e, const Arguments& a) {
            mpfr_set_d(e.value, a.x, MPFR_RNDN);
            // y goes into scratch, which errorOf later reuses for the difference; by then mpfr_pow
            // has consumed it.
            mpfr_set_d(e.scratch, a.y, MPFR_RNDN);
            mpfr_pow(e.value, e.value, e.scratch, MPFR_RNDN);
        });
    // Pow gets a margin of 0.02 ulp over half an ulp, wider than the one-argument functions' 0.01.
    EXPECT_LT(s.worst, 0.52) << std::hexfloat << s.worstAt.x << " " << s.worstAt.y;
    EXPECT_GT(shareCorrectlyRounded(s), 99.8);
}

TEST(Pow, SpecialCasesAndExactPowers) {
    // pow(2, -1075) is exactly half the smallest subnormal, a tie that rounds to the even 0.
    // (-8)^(1/3) is NaN because 1/3 as a double is no integer. 0x1p60 is even, so (-2)^y loses its
    // sign and overflows.
    expectSpecialCases("pow",
                       {
                           {nan, 0.0, 1.0},
                           {nan, -0.0, 1.0},
                           {1.0, nan, 1.0},
                           {1.0, inf, 1.0},
                           {1.0, 0x1p1000, 1.0},             // log 1 = 0: no product to split
                           {1.0, -1e300, 1.0},
                           {1.0, 0x1p-1074, 1.0},
                           {-1.0, inf, 1.0},
                           {-1.0, -inf, 1.0},
                           {nan, 1.0, nan},
                           {2.0, nan, nan},
                           {0.0, -3.0, inf},
                           {-0.0, -3.0, -inf},
                           {-0.0, -2.0, inf},
                           {-0.0, -0.5, inf},
                           {-0.0, -inf, inf},
                           {0.0, 3.0, 0.0},
                           {-0.0, 3.0, -0.0},
                           {-0.0, 2.0, 0.0},
                           {-0.0, 0.5, 0.0},
                           {0.5, -inf, inf},
                           {2.0, -inf, 0.0},
                           {0.5, inf, 0.0},
                           {2.0, inf, inf},
                           {-inf, -3.0, -0.0},
                           {-inf, -2.0, 0.0},
                           {-inf, 3.0, -inf},
                           {-inf, 2.5, inf},
                           {inf, -1.0, 0.0},
                           {inf, 0.5, inf},
                           {-2.0, 0.5, nan},
                           {-8.0, 1.0 / 3.0, nan},
                           {-2.0, 3.0, -8.0},
                           {-2.0, 4.0, 16.0},
                           {-2.0, -1.0, -0.5},
                           {-2.0, 0x1p60, inf},              // even, huge
                           {-0.5, 0x1p60, 0.0},
                           {2.0, 10.0, 1024.0},
                           {2.0, -1074.0, 0x1p-1074},
                           {2.0, -1075.0, 0.0},              // a tie to the even 0
                           {2.0, 1023.0, 0x1p1023},
                           {2.0, 1024.0, inf},
                           {10.0, 22.0, 1e22},
                           {4.0, 0.5, 2.0},
                           {0x1p-1074, 0.5, 0x1p-537},
                           {1e300, 2.0, inf},
                           {1e-300, 2.0, 0.0},
                           {9.0, 1.5, 27.0},
                           {0.25, -1.5, 8.0},
                           {3.0, 2.0, 9.0},
                           {7.0, 3.0, 343.0},
                       },
                       [](double x, double y) { return elementary::pow(x, y); });
}

// PowersOf forms log x once for many exponents; its answers are pow's, bit
// for bit, for the engine's bases and exponents and for the special ones.
TEST(Pow, PowersOfGivesPowsBits) {
    // The bases mix the engine's values with 1 and its neighbours, the smallest subnormal and
    // smallest normal, signed zeros, a negative number, both infinities and NaN.
    std::vector<double> bases = {0.05, 0.3, 0.9999999, 1.0, 1.0000001, 1.7, 2.0, 123.4, 0x1p-1074,
                                       0x1p-1022, 1e300, 0.0, -0.0, -2.0, inf, -inf, nan};
    std::vector<double> exponents = {0.0, -0.0, 1.0, 2.0, 0.5, -0.25, -5.5, 0.297, 4.4, 15.0, 1e300,
                                     -1e300, 0x1p-1074, 3.0, -3.0, inf, -inf, nan};
    // Seed 31 fixes the 2000 random exponents, drawn first, and the 200 random bases, so every run
    // compares the same pairs.
    Words w(31);
    for (int i = 0; i < 2000; ++i) {
        exponents.push_back(w.uniform(-20, 20));
    }
    for (int i = 0; i < 200; ++i) {
        bases.push_back(w.logUniform(1e-3, 1e3));
    }
    int differing = 0;
    for (const double x : bases) {
        // Built once per base and then called for each exponent: the reuse whose answers must
        // match pow.
        const elementary::PowersOf powersOf(x);
        for (const double y : exponents) {
            const double ours = powersOf(y);
            const double expected = elementary::pow(x, y);
            // Bits are compared, so -0 against +0 counts as differing, while any two NaNs count as
            // equal whatever their payloads.
            if (std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(expected) &&
                !(std::isnan(ours) && std::isnan(expected))) {
                ADD_FAILURE() << std::hexfloat << "PowersOf(" << x << ")(" << y << ") = " << ours << ", pow gives "
                              << expected;
                // After ten differing pairs the test returns to keep the output short; the
                // failures already added still fail it.
                if (++differing == 10) {
                    return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace korva::elementary_test
