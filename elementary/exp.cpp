// exp(x), and exp of a double-double for pow.
//
// Method (Tang's table-driven reduction): x = (128 k + j) ln2/128 + r with
// |r| <= ln2/256, exp(x) = 2^k 2^(j/128) exp(r); 2^(j/128) from a table in two
// doubles, exp(r) - 1 by its Taylor polynomial to r^6 (the next term is below
// 2^-72). The sum 2^(j/128) + 2^(j/128) r + the rest is rounded once; the
// roundings of r and of the terms before it stay below 2^-58.4 relative
// (exp_reduction.h), so the answer is within 0.51 ulp;
// results that fall below 2^-1022 are rounded once onto the subnormal grid.
#include <cmath>
#include <cstddef>
#include <limits>

#include "elementary/bits.h"
#include "elementary/elementary.h"
#include "elementary/exp_reduction.h"
#include "elementary/extended.h"

namespace korva::elementary {

double expExtendedOutOfRange(double hi, double lo) {
    // Above, exp is beyond the largest double; below, under half the smallest subnormal.
    if (hi > 710.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (hi < -746.0) {
        return 0.0;
    }
    const ExpIndex index = expIndexOf(hi);
    const double r = (index.head - index.n * expStepLo) + lo;
    const auto [Th, tail] = expSumOf(index.j, r, 1.0);
    if (index.k > 1020) {
        // 2^k in two steps: the last one exact or an overflow to inf.
        return ((Th + tail) * twoToThe(index.k - 2)) * 4.0;
    }
    if (index.k < -1020) {
        // y = Th + tail scaled to w = y 2^(k+1022): a subnormal answer is w
        // rounded to a multiple of 2^-52, which 1 + w rounds to in one step.
        const double scale = twoToThe(index.k + 1022);
        const double wh = Th * scale;
        const double wl = tail * scale;
        if (wh + wl < 1.0) {
            const DoubleDouble biased = twoSum(1.0, wh);
            return ((biased.hi + (biased.lo + wl)) - 1.0) * twoToThe(-1022);
        }
        return (wh + wl) * twoToThe(-1022);
    }
    return (Th + tail) * twoToThe(index.k);
}

double expOfLargeOrNaN(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    return expExtendedOutOfRange(x, 0.0);
}

}  // namespace korva::elementary
