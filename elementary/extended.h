#pragma once

#include <cmath>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/exp_reduction.h"

namespace korva::elementary {

// The two cores the functions share, carried beyond double precision.

// log(x) as hi + lo with a relative error below 2^-72, for a finite x > 0.
DoubleDouble logExtended(double x);

// log(hi + lo) rounded once, within 0.51 ulp as log is, for a normal
// 0 < hi < 2^60 and |lo| <= ulp(hi)/2.
double logOfSum(double hi, double lo);

// expExtended outside (-690, 707) (exp.cpp).
double expExtendedOutOfRange(double hi, double lo);

// exp(hi + lo) rounded once, for |lo| <= 2^-40 |hi| or so; any hi (overflow
// gives inf, underflow 0). Its common case inline, as exp's, for PowersOf's
// many exponents.
inline double expExtended(double hi, double lo) {
    if (hi > -690.0 && hi < 707.0) {
        const ExpIndex index = expIndexOf(hi);
        const auto [head, tail] =
            expSumOf(index.j, (index.head - index.n * expStepLo) + lo, twoToThe(index.k));
        return head + tail;
    }
    return expExtendedOutOfRange(hi, lo);
}

}  // namespace korva::elementary
