// log(x), and log carried to a double-double for pow and log1p.
//
// Method (table-driven reduction, as in Tang's logarithm): x = 2^e m with m
// in [sqrt(1/2), sqrt 2) about; c, a 26-bit approximation of 1/m from a table
// of 256, makes r = m c - 1 with |r| <= 2^-8, exactly (c times the 26-bit head
// of m and times its tail are both exact); then
// log x = e ln2 - log c + log(1 + r), with -log c from the table in two
// doubles (the first on the grid of e ln2's head, so that their sum is exact)
// and log(1 + r) = r - r^2/2 + r^3 P(r) (Taylor to r^9, the next term below
// 2^-75 of r).
// logExtended carries r^2/2 exactly too: within 2^-72 of log x relative.
// log keeps only the sum of the large terms exact: the error before its one
// rounding is below 2^-62 of the answer (2^-70 absolute), within 0.51 ulp.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "elementary/bits.h"
#include "elementary/elementary.h"
#include "elementary/extended.h"
#include "elementary/log_table.h"

namespace korva::elementary {

namespace {

// x = 2^e m and m c - 1 = a + b exactly, for a finite x > 0.
struct LogReduction {
    double e;
    std::size_t row;  // of -log c in the table, 2i for the table's entry i
    double c;
    DoubleDouble r;
};

// Inlined: out of line, its call and the struct it returns cost log a third
// of its time.
[[gnu::always_inline]] inline LogReduction logReductionOf(double x) {
    int e = 0;
    if (exponentField(x) == 0) {
        x *= 0x1p54;  // a subnormal made normal, exactly
        e = -54;
    }
    e += exponentField(x) - 1023;
    const std::uint64_t significand = bitsOf(x) & ((std::uint64_t{1} << 52) - 1);
    const int i = static_cast<int>(significand >> 44);
    double m = doubleOf(significand | (std::uint64_t{1023} << 52));
    if (i >= logFirstHalved) {
        m = doubleOf(significand | (std::uint64_t{1022} << 52));
        e += 1;
    }
    const double c = logReciprocal[i];
    const double mHead = withoutLowBits(m, 27);
    // Where |m c - 1| is below the tail's product the sum is exact, so the
    // fast form holds either way.
    return {static_cast<double>(e), 2 * static_cast<std::size_t>(i), c, fastTwoSum(mHead * c - 1.0, (m - mHead) * c)};
}

// (log(1 + r) - r + r^2/2) / r^3, by Estrin's scheme for a short chain of
// dependent operations.
[[gnu::always_inline]] inline double logPolynomial(double r) {
    const auto& a = logCoefficients;
    const double r2 = r * r;
    return ((a[0] + r * a[1]) + r2 * (a[2] + r * a[3])) + (r2 * r2) * ((a[4] + r * a[5]) + r2 * a[6]);
}

// log(x + tail) for a finite x > 0 (subnormals too), |tail| <= ulp(x)/2 and
// x below 2^60 where there is a tail. The tail is part of r, as
// t = tail c 2^-e, added to the large terms exactly: near 1 (log1p's tiny x)
// r = x - 1 and t are the answer's two leading parts, and all of
// -(r + t)^2/2 counts there.
template <bool withTail>
[[gnu::always_inline]] inline double logOfFinitePositive(double x, double tail) {
    const LogReduction red = logReductionOf(x);
    const double rh = red.r.hi;
    const double big = red.e * logLn2Hi + logOfReciprocal[red.row];  // exact
    const DoubleDouble sum = fastTwoSum(big, rh);
    const double r2 = rh * rh;
    const double low = (red.e * logLn2Lo + logOfReciprocal[red.row + 1]) + red.r.lo +
                       r2 * (rh * logPolynomial(rh) - 0.5);
    if constexpr (withTail) {
        const double t = (tail * red.c) * twoToThe(-static_cast<int>(red.e));
        const DoubleDouble head = twoSum(sum.hi, t);
        return head.hi + ((head.lo + sum.lo) + (low - t * (rh + 0.5 * t)));
    }
    return sum.hi + (sum.lo + low);
}

// NaN, zero, a subnormal, a negative number or infinity.
[[gnu::noinline]] double logOfSpecial(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    if (x == 0.0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (x < 0.0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(x)) {
        return x;
    }
    return logOfFinitePositive<false>(x, 0.0);
}

}  // namespace

DoubleDouble logExtended(double x) {
    const LogReduction red = logReductionOf(x);
    const double rh = red.r.hi;
    const DoubleDouble square = exactSquare(rh);
    const DoubleDouble head = fastTwoSum(rh, -0.5 * square.hi);
    const double tail = ((red.r.lo - 0.5 * square.lo) - rh * red.r.lo) + (rh * square.hi) * logPolynomial(rh);
    const double big = red.e * logLn2Hi + logOfReciprocal[red.row];  // exact
    // |big| >= |head| wherever big is not 0.
    const DoubleDouble sum = fastTwoSum(big, head.hi);
    const double low = (sum.lo + (red.e * logLn2Lo + logOfReciprocal[red.row + 1])) + (head.lo + tail);
    return fastTwoSum(sum.hi, low);
}

double log(double x) {
    // Normal and above 0, in one unsigned comparison of the bits: the
    // common case skips the tests for the special arguments.
    constexpr std::uint64_t smallestNormal = std::uint64_t{1} << 52;
    if (bitsOf(x) - smallestNormal >= (std::uint64_t{0x7ff} << 52) - smallestNormal) {
        return logOfSpecial(x);
    }
    return logOfFinitePositive<false>(x, 0.0);
}

double logOfSum(double hi, double lo) { return logOfFinitePositive<true>(hi, lo); }

}  // namespace korva::elementary