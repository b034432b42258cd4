// atan(x).
//
// Method: for |x| > 1, atan|x| = pi/2 - atan(1/|x|) with 1/|x| as a
// double-double; then t in [0, 1] is reduced by c = i/64 nearest to it,
// atan t = atan c + atan u, u = (t - c)/(1 + t c) with |u| <= 1/128 as a
// double-double (t - c exact; t c exact as c has 7 bits and t is split after
// 46), atan c from a table in two doubles and atan u - u by its Taylor
// polynomial to u^11 (the next term below 2^-87 of u). The error before the
// last rounding is below 2^-62 of the answer: within 0.501 ulp.
#include <cmath>
#include <cstddef>

#include "elementary/atan_table.h"
#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/elementary.h"

namespace korva::elementary {

double atan(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    const double t = std::fabs(x);
    double result = 0.0;
    if (t < 0x1p-27) {
        return x;  // atan x = x - x^3/3 + ...: the cube is below half an ulp of x
    }
    if (t > 0x1p54) {
        result = atanHalfPiHi + (atanHalfPiLo - 1.0 / t);  // pi/2 - 1/t, the rest below 2^-160
        return x < 0.0 ? -result : result;
    }
    const bool inverted = t > 1.0;
    DoubleDouble q{t, 0.0};
    if (inverted) {
        q.hi = 1.0 / t;
        const DoubleDouble p = twoProduct(q.hi, t);
        q.lo = ((1.0 - p.hi) - p.lo) / t;
    }
    const int i = static_cast<int>(std::floor(q.hi * atanTableSize + 0.5));
    const double c = static_cast<double>(i) / atanTableSize;
    const double numerator = q.hi - c;
    const double qHead = withoutLowBits(q.hi, 7);
    const DoubleDouble denominator = fastTwoSum(1.0, qHead * c);
    const double denominatorLow = denominator.lo + ((q.hi - qHead) * c + q.lo * c);
    const double uh = numerator / denominator.hi;
    const DoubleDouble back = twoProduct(uh, denominator.hi);
    const double ul = ((((numerator - back.hi) - back.lo) + q.lo) - uh * denominatorLow) / denominator.hi;
    const double u2 = uh * uh;
    const auto& a = atanCoefficients;
    const double tail = (uh * u2) * (a[0] + u2 * (a[1] + u2 * (a[2] + u2 * (a[3] + u2 * a[4]))));
    const auto row = 2 * static_cast<std::size_t>(i);
    const double Th = atanOfStep[row];
    const double Tl = atanOfStep[row + 1];
    if (!inverted) {
        const DoubleDouble sum = twoSum(Th, uh);
        result = sum.hi + (sum.lo + ((Tl + ul) + tail));
    } else {
        const DoubleDouble first = twoSum(atanHalfPiHi, -Th);
        const DoubleDouble second = twoSum(first.hi, -uh);
        result = second.hi + ((second.lo + first.lo) + ((atanHalfPiLo - Tl) - (ul + tail)));
    }
    return x < 0.0 ? -result : result;
}

}  // namespace korva::elementary
