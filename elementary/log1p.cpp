// log1p(x) = log(1 + x), exact near 0.
//
// Method: 1 + x as a double-double u + v (exact), then
// log(u + v) = log u + d - d^2/2, d = v/u (d^3/3 is below 2^-150 of the
// answer; d^2/2 is not where u is next to 1 and the answer about d), log u as
// a double-double (log.cpp); near 1, log u + v is summed exactly. Within
// 0.51 ulp; below |x| = 2^-54 the answer is x itself.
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
    if (u.hi > 0.5 && u.hi < 2.0) {
        // v/u = v - q, q = v (u - 1)/u: log u + v kept exact, as the answer may
        // be as small as v itself and land next to a midpoint.
        const double q = u.lo * (u.hi - 1.0) / u.hi;
        const DoubleDouble sum = twoSum(logU.hi, u.lo);
        return sum.hi + (sum.lo + ((logU.lo - q) - 0.5 * (u.lo * u.lo)));
    }
    // |log u| >= log 2 here, and v/u below 2^-53: its square does not count.
    return logU.hi + (logU.lo + u.lo / u.hi);
}

}  // namespace korva::elementary
