#pragma once

#include "elementary/double_double.h"

namespace korva::elementary {

// The elementary functions the engine, the transport correlations and the
// property functions use, written once in IEEE double arithmetic (+, -, *, /
// and bit operations; no fused multiply-add, no long double), so that every
// host that rounds doubles to nearest gets the same bits from them. Each
// answers within 1 ulp of the exact value and is correctly rounded in all
// but rare cases (docs/elementary.md has the measured figures); special
// arguments answer as the C standard's Annex F says.
double exp(double x);
double expm1(double x);
double log(double x);
double log1p(double x);
double pow(double x, double y);
double sin(double x);
double atan(double x);

// pow(x, y) for one x and many y, to the same bits as pow: the logarithm of
// x, which is most of pow's work, formed once.
class PowersOf {
public:
    explicit PowersOf(double x);
    double operator()(double y) const;

private:
    double x_;
    bool positive_;  // finite, above 0 and not 1: pow's common path
    DoubleDouble logX_{};
};

}  // namespace korva::elementary
