// log(x), and log carried to a double-double for pow and log1p.
//
// Method (table-driven reduction, as in Tang's logarithm): x = 2^e m with m
// in [sqrt(1/2), sqrt 2) about; c, a 26-bit approximation of 1/m from a table
// of 256, makes r = m c - 1 with |r| <= 2^-8, exactly (c times the 26-bit head
// of m and times its tail are both exact); then
// log x = e ln2 - log c + log(1 + r), with -log c from the table in two
// doubles and log(1 + r) = r - r^2/2 (in double-double) + r^3 P(r) (Taylor to
// r^9, the next term below 2^-75 of r). The double-double is within 2^-72 of
// log x relative; log rounds it once, within 0.5001 ulp.
#include <cmath>
#include <limits>

#include "elementary/bits.h"
#include "elementary/elementary.h"
#include "elementary/extended.h"
#include "elementary/log_table.h"

namespace korva::elementary {

DoubleDouble logExtended(double x) {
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
    const DoubleDouble r = twoSum(mHead * c - 1.0, (m - mHead) * c);

    const auto& a = logCoefficients;
    const double rh = r.hi;
    const double P = a[0] + rh * (a[1] + rh * (a[2] + rh * (a[3] + rh * (a[4] + rh * (a[5] + rh * a[6])))));
    const DoubleDouble square = twoProduct(rh, rh);
    const DoubleDouble head = twoSum(rh, -0.5 * square.hi);
    const double tail = ((r.lo - 0.5 * square.lo) - rh * r.lo) + (rh * square.hi) * P;

    const double E = static_cast<double>(e);
    const DoubleDouble big = twoSum(E * logLn2Hi, logOfReciprocal[2 * i]);
    const DoubleDouble sum = twoSum(big.hi, head.hi);
    const double low = ((sum.lo + big.lo) + (E * logLn2Lo + logOfReciprocal[2 * i + 1])) + (head.lo + tail);
    return fastTwoSum(sum.hi, low);
}

double log(double x) {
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
    return logExtended(x).hi;
}

}  // namespace korva::elementary
