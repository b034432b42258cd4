#pragma once

#include "states/saturation_line.h"
#include "states/state.h"

namespace korva {

// The mixture of the two saturated phases with vapour mass fraction x
// (0 <= x <= 1): at 0 or 1 the saturated phase itself, in between the lever
// rule on v, h, s, u and g (equal in both phases); Z and the derivative
// properties are NaN.
State mixtureOf(const Saturation& saturation, double x);

// The same for 0 < x < 1 from the saturation line's series alone, without
// evaluating either phase: v, h and s by the lever rule, u = h - p v and
// g = h - T s.
State mixtureOf(const SaturationPoint& line, double x);

// The saturation temperature of the vapour-pressure correlation at p (kPa),
// by secant steps on ln p against 1/T: a start for the equation's own.
double correlationTsatOfP(double p);

}  // namespace korva
