#pragma once

#include "elementary/double_double.h"

namespace korva::elementary {

// The two cores the functions share, carried beyond double precision.

// log(x) as hi + lo with a relative error below 2^-72, for a finite x > 0.
DoubleDouble logExtended(double x);

// exp(hi + lo) rounded once, for |lo| <= 2^-40 |hi| or so; any hi (overflow
// gives inf, underflow 0).
double expExtended(double hi, double lo);

}  // namespace korva::elementary
