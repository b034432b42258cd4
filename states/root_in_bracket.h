#pragma once

#include <cmath>
#include <limits>

#include "states/newton_stop.h"

namespace korva {

// One sample of a function whose root is sought: its value, and its slope
// where one is known (NaN where not: in the two-phase region, or for a
// function without a derivative at hand). An infinite value marks a point
// that lies beyond the root on that side (a state outside the range there).
struct RootSample {
    double value;
    double slope;
};

// The root of f in [lo, hi], f rising or falling through it: Newton steps,
// or secant steps through the last sample where f has no slope, inside a
// bracket that only narrows, halving where a step leaves it or a large one
// gains too little. Steps are measured relative to x, or as they are where x
// is a logarithm. NaN if f answers NaN.
template <class Function>
double rootInBracket(Function f, double lo, double hi, bool rising, double x, bool logarithmic) {
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    if (!(x > lo && x < hi)) {
        x = 0.5 * (lo + hi);
    }
    NewtonStop stop;
    // Secant steps converge with order 1.6, not 2: after one of 1e-10 the
    // next is within rounding.
    bool secantPolished = false;
    // A step judged the last is confirmed by the sample it lands on: one of
    // the same kind, whose own step is no larger. Across a kink (the edge of
    // the two-phase region) Newton's steps on one side may shrink towards a
    // root of that side's continuation, which is no root of f.
    bool landing = false;
    double landingStep = 0.0;
    double lastX = notANumber;
    double lastValue = notANumber;
    double lastResidual = std::numeric_limits<double>::infinity();
    bool lastNewton = false;
    for (int i = 0; i < 200; ++i) {
        const RootSample sample = f(x);
        if (std::isnan(sample.value)) {
            return notANumber;
        }
        if (sample.value == 0.0) {
            return x;
        }
        ((sample.value < 0.0) == rising ? lo : hi) = x;
        const bool newton = std::isfinite(sample.slope) && sample.slope != 0.0;
        const double slope = newton ? sample.slope : (sample.value - lastValue) / (x - lastX);
        double next = x - sample.value / slope;
        const double size = logarithmic ? std::fabs(next - x) : std::fabs(next - x) / std::fabs(x);
        if (landing && newton == lastNewton && size <= landingStep) {
            return x;
        }
        landing = false;
        // Where the kind of step changes, the last steps say nothing of
        // convergence.
        if (newton != lastNewton) {
            stop = NewtonStop();
            secantPolished = false;
        }
        const bool gainsEnough = !(std::fabs(sample.value) > 0.5 * lastResidual) || size <= 1e-9;
        lastX = x;
        lastValue = sample.value;
        lastResidual = std::fabs(sample.value);
        lastNewton = newton;
        if (!(next > lo && next < hi) || !gainsEnough) {
            next = 0.5 * (lo + hi);
            stop = NewtonStop();
            secantPolished = false;
        } else if (newton ? stop.after(size) : secantPolished) {
            landing = true;
            landingStep = std::fmax(size, 8.0 * std::numeric_limits<double>::epsilon());
        } else if (!newton) {
            secantPolished = size <= 1e-10;
        }
        // No double left between the ends.
        if (!(std::nextafter(lo, hi) < hi) || next == x) {
            return next;
        }
        x = next;
    }
    return x;
}

}  // namespace korva
