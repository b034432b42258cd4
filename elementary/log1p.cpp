// log1p(x) = log(1 + x), exact near 0.
//
// Method: 1 + x as a double-double u + v (exact), then
// log(u + v) = log u + d - d^2/2, d = v/u (the next term, d^3/3, is below
// 2^-150 of the answer; d^2/2 is not, where u is 1 or next to it and the
// answer is about d), log u as a double-double (log.cpp). Within 0.51 ulp;
// below |x| = 2^-54 the answer is x itself.
#include <cmath>
#include <limits>

#include "elementary/elementary.h"
#include "elementary/extended.h"

namespace korva::elementary {

double log1p(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    if (x <= -1.0) {
        return x == -1.0 ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::quiet_NaN();
    }
    if (std::isinf(x)) {
        return x;
    }
    // log(1 + x) = x - x^2/2 + ...: the square is below half an ulp of x.
    if (std::fabs(x) < 0x1p-54) {
        return x;
    }
    const DoubleDouble u = twoSum(1.0, x);
    const DoubleDouble logU = logExtended(u.hi);
    const double d = u.lo / u.hi;
    return logU.hi + (logU.lo + (d - 0.5 * (d * d)));
}

}  // namespace korva::elementary
