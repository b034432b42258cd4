// expm1(x) = exp(x) - 1, exact near 0.
//
// Method: the reduction of exp.cpp, x = (128 k + j) ln2/128 + rh + rl with
// rh exact and rl = -n times the step's low part, then
// exp(x) - 1 = (2^k T - 1) + 2^k T rh + 2^k (T (rl + q) + Tl (1 + r)),
// T = 2^(j/128), q = exp(r) - 1 - r: the first two terms exact as
// double-doubles (the difference 2^k T - 1 cancels without error), so the
// cancellation near x = 0 costs nothing; within 0.51 ulp.
#include <cmath>
#include <cstddef>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/elementary.h"
#include "elementary/exp_reduction.h"

namespace korva::elementary {

double expm1(double x) {
    if (std::isnan(x)) {
        return x + x;
    }
    // Beyond 700, 1 is far below the rounding of exp(x); below -40,
    // exp(x) < 2^-57 is far below half an ulp of -1.
    if (x > 700.0) {
        return exp(x);
    }
    if (x < -40.0) {
        return -1.0;
    }
    // exp(x) - 1 = x + x^2/2 + ...: the square is below half an ulp of x.
    if (std::fabs(x) < 0x1p-54) {
        return x;
    }
    const ExpIndex index = expIndexOf(x);
    const double rh = index.head;
    const double rl = -(index.n * expStepLo);
    const double r = rh + rl;
    const double q = expPolynomial(r);
    const auto row = 2 * static_cast<std::size_t>(index.j);
    const double Th = expTwoToJ[row];
    const double Tl = expTwoToJ[row + 1];
    const double scale = twoToThe(index.k);
    const DoubleDouble a = twoSum(Th * scale, -1.0);
    const DoubleDouble b = twoProduct(Th, rh);
    const double c = (Th * (rl + q) + Tl * (1.0 + (r + q))) * scale;
    const DoubleDouble sum = twoSum(a.hi, b.hi * scale);
    return sum.hi + (((sum.lo + a.lo) + b.lo * scale) + c);
}

}  // namespace korva::elementary
