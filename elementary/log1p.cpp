// log1p(x) = log(1 + x), exact near 0.
//
// Method: 1 + x as a double-double u + v (exact), then log(u + v) by log's
// reduction of u with v carried into r's low part (log.cpp, logOfSum): near
// 1, r = u - 1 exactly and log(1 + r + v) = r + v - r^2/2 - r v + r^3 P(r),
// so the cancellation costs nothing. Within 0.51 ulp; below |x| = 2^-54 the
// answer is x itself.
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
    // 1 + x = u + v exactly, and log(u + v) with v in the reduction's low
    // part; beyond 2^60, v/u is below 2^-60 of an answer above 41.
    const DoubleDouble u = twoSum(1.0, x);
    if (u.hi < 0x1p60) {
        return logOfSum(u.hi, u.lo);
    }
    return log(u.hi);
}

}  // namespace korva::elementary
