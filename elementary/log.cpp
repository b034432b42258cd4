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
#include "elementary/log_reduction.h"

namespace korva::elementary {

double logOfSpecial(double x) {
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

double logOfSum(double hi, double lo) { return logOfFinitePositive<true>(hi, lo); }

}  // namespace korva::elementary