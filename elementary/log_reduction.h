#pragma once

#include <cstddef>
#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/log_table.h"

namespace korva::elementary {

// x = 2^e m and m c - 1 = a + b exactly, for a finite x > 0.
struct LogReduction {
    double e;
    std::size_t row;  // of -log c in the table, 2i for the table's entry i
    double c;
    DoubleDouble r;
};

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
//
// The polynomial's term r^3 P(r) is added last, with r^3 formed while P is:
// two operations wait on the polynomial before the answer, where the
// engine's chains (log tau, then an exponential per term) wait on log.
template <bool withTail>
[[gnu::always_inline]] inline double logOfFinitePositive(double x, double tail) {
    const LogReduction red = logReductionOf(x);
    const double rh = red.r.hi;
    const double big = red.e * logLn2Hi + logOfReciprocal[red.row];  // exact
    const DoubleDouble sum = fastTwoSum(big, rh);
    const double r2 = rh * rh;
    const double early = ((red.e * logLn2Lo + logOfReciprocal[red.row + 1]) + red.r.lo) - 0.5 * r2;
    const double cubic = (r2 * rh) * logPolynomial(rh);
    if constexpr (withTail) {
        const double t = (tail * red.c) * twoToThe(-static_cast<int>(red.e));
        const DoubleDouble head = twoSum(sum.hi, t);
        return head.hi + (((head.lo + sum.lo) + (early - t * (rh + 0.5 * t))) + cubic);
    }
    return sum.hi + ((sum.lo + early) + cubic);
}

}  // namespace korva::elementary
