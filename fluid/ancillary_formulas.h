#pragma once

#include <array>
#include <cstddef>

#include "fluid/ancillary_coefficients.h"
#include "fluid/constants.h"


// The saturation correlations, written once over the pow and exp of a Math
// the caller names: the worksheet functions take the C library's (their bits
// are pinned), the converged engine our own (states/saturation_correlations.h),
// which give the same bits in every host. Temperatures in K, pressures in
// kPa, densities in mol/dm3.
namespace korva::AncillaryFormulas {

// Sum of N[i] * theta^e[i], added term by term in table order. The first
// exponent of the vapour-pressure table is 1, written as a bare theta; pow
// returns its base exactly for that exponent, so the loop gives the same sum.
// Math::powersOf(theta) is a function of the exponent giving pow(theta, e)'s
// bits, so a Math may form what the powers of one base share once.
template <class Math, std::size_t Rows>
double correlationSum(double start, double theta, const std::array<double, Rows>& N,
                      const std::array<double, Rows>& e) {
    const auto power = Math::powersOf(theta);
    double sum = start;
    for (std::size_t i = 0; i < Rows; ++i) {
        sum += N[i] * power(e[i]);
    }
    return sum;
}

template <class Math>
double psatOfT(double T) {
    using namespace FluidConstants;
    if (T < Ttp) {
        return Ptp;
    }
    if (T > Tc) {
        return Pc;
    }
    const double theta = 1.0 - T / Tc;
    const double S = correlationSum<Math>(0.0, theta, VapourPressureCoefficients::N,
                                          VapourPressureCoefficients::k);
    return Pc * Math::exp(S * Tc / T);
}

template <class Math>
double dLiqOfT(double T) {
    using namespace FluidConstants;
    const double theta = 1.0 - T / Tc;
    return Dc * correlationSum<Math>(1.0, theta, LiquidDensityCoefficients::N,
                                     LiquidDensityCoefficients::t);
}

template <class Math>
double dVapOfT(double T) {
    using namespace FluidConstants;
    const double theta = 1.0 - T / Tc;
    return Dc * Math::exp(correlationSum<Math>(0.0, theta, VapourDensityCoefficients::N,
                                               VapourDensityCoefficients::t));
}

}  // namespace korva::AncillaryFormulas
