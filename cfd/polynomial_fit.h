#pragma once

// A property along an isobar as a polynomial in the temperature, the form a
// CFD solver's dictionary takes: fitted for the least maximum relative error
// (Lawson's iteratively reweighted least squares on Chebyshev points, in the
// scaled variable x = (2T - (a + b)) / (b - a) and the Chebyshev basis, so the
// fit is well conditioned), then written as coefficients of powers of T in K.
// The error that counts is the one of those double coefficients evaluated as
// the solver evaluates them, so that is what evaluateAsSolver computes.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace korva::cfd {

// The most coefficients the solver's polynomial models take (rhoCoeffs<8>).
inline constexpr int maximumCoefficients = 8;

using Coefficients = std::array<double, maximumCoefficients>;  // c0 + c1 T + ... ; unused ones zero

// The polynomial as the solver's Polynomial<N>::value forms it: c0, then each
// power of T by one more product, each term added in turn (not Horner's rule).
double evaluateAsSolver(const Coefficients& c, double T);

// A bound on how far two evaluations of the sum above in doubles may differ
// (another order of the products and sums, fused multiply-adds): the terms'
// magnitudes times 16 units in the last place.
double evaluationSpread(const Coefficients& c, double T);

// The same for the integral's sum at T.
double integralSpread(const Coefficients& c, double T);

// The solver's enthalpy from a cp polynomial: the integral's coefficients
// c_k / (k + 1) of T^(k + 1), evaluated as above, from T0 to T.
double integralAsSolver(const Coefficients& c, double T0, double T);
// The same for cp / T (the entropy): c0 ln(T / T0) + the rest's integral.
double integralOverTAsSolver(const Coefficients& c, double T0, double T);

struct FitSamples {
    double lower = 0, upper = 0;  // the range in K
    std::vector<double> T;        // the fitting points (Chebyshev extrema of the range)
    std::vector<double> value;    // the property there, never zero
};

// The n Chebyshev extrema of [lower, upper], both ends included.
std::vector<double> chebyshevPoints(double lower, double upper, std::size_t n);

// The coefficients of the polynomial with `count` coefficients (1..8) whose
// largest relative error at the samples is least, as powers of T.
Coefficients fitMinimaxRelative(const FitSamples& samples, int count);

// Which fit a dictionary states it used.
inline constexpr const char* fitMethod =
    "least maximum relative error (Lawson's iteratively reweighted least squares, 300 rounds) "
    "on 161 Chebyshev points of the range, in the scaled variable x = (2T - Tmin - Tmax)/(Tmax - Tmin) "
    "and the Chebyshev basis, then expanded into powers of T in K (80-bit arithmetic) and rounded to doubles";

}  // namespace korva::cfd
