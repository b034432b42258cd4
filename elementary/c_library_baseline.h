#pragma once

#include <cmath>

namespace korva::elementary {

// The benchmark's baseline, never shipped: the same engine with the C
// library's functions in place of ours (a build configured with
// -DKORVA_ELEMENTARY_FROM_C_LIBRARY=ON), so that scripts/bench-compare.sh
// measures what our functions cost against the same tree otherwise.
inline double exp(double x) { return std::exp(x); }
inline double log(double x) { return std::log(x); }
inline double expm1(double x) { return std::expm1(x); }
inline double log1p(double x) { return std::log1p(x); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline double sin(double x) { return std::sin(x); }
inline double atan(double x) { return std::atan(x); }

class PowersOf {
public:
    explicit PowersOf(double x) : x_(x) {}
    double operator()(double y) const { return std::pow(x_, y); }

private:
    double x_;
};

}  // namespace korva::elementary
