#pragma once

#include "elementary/double_double.h"

namespace korva::elementary {

// The two cores the functions share, carried beyond double precision.

// log(x) as hi + lo with a relative error below 2^-72, for a finite x > 0.
DoubleDouble logExtended(double x);

// log(hi + lo) rounded once, within 0.51 ulp as log is, for a normal
// 0 < hi < 2^60 and |lo| <= ulp(hi)/2.
double logOfSum(double hi, double lo);

// exp(hi + lo) rounded once, for |lo| <= 2^-40 |hi| or so; any hi (overflow
// gives inf, underflow 0).
double expExtended(double hi, double lo);

}  // namespace korva::elementary
