// atan(x).
//
// Method: t = |x| is reduced by c = i/64 nearest to t (to 1/t above 1),
// atan t = atan c + atan u, u = (t - c)/(1 + t c), and above 1
// atan t = pi/2 - atan c - atan u, u = (1/t - c)/(1 + c/t) = (1 - c t)/(t + c),
// with |u| <= 1/128 about. The numerator and the denominator are exact
// double-doubles (c has 7 bits and t is split after 46, so c times either
// part is exact; 1 - c t cancels exactly as c t lies in [1/2, 2]), and u a
// double-double from one division: the reciprocal of the denominator's head,
// u's head the numerator times it and u's low part the exact remainder times
// it. atan c comes from a table in two doubles and atan u - u from its Taylor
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
    const int i = static_cast<int>(std::floor((inverted ? atanTableSize / t : t * atanTableSize) + 0.5));
    const double c = static_cast<double>(i) / atanTableSize;
    const double tHead = withoutLowBits(t, 7);
    const double ctHead = c * tHead;        // exact
    const double ctRest = c * (t - tHead);  // exact
    DoubleDouble numerator{t - c, 0.0};     // exact
    DoubleDouble denominator{};
    if (inverted) {
        numerator = twoSum(1.0 - ctHead, -ctRest);
        denominator = twoSum(t, c);
    } else {
        denominator = fastTwoSum(1.0, ctHead);
        denominator.lo += ctRest;
    }
    const double reciprocal = 1.0 / denominator.hi;
    const double uh = numerator.hi * reciprocal;
    const DoubleDouble back = twoProduct(uh, denominator.hi);
    const double ul = ((((numerator.hi - back.hi) - back.lo) + numerator.lo) - uh * denominator.lo) * reciprocal;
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
