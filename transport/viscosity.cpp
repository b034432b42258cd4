/*
 * Computes the viscosity in micro-Pa s and scales each part to Pa s. The dilute-gas term divides
 * sqrt(Mw T) by sigma^2 and the collision integral at T* = T / epsilonOverK. The initial-density
 * term is that same eta0 times a temperature factor in m3/mol times the molar density. The
 * residual term depends on Tr and delta. viscosityPartsOfTD checks insideTransportRange once, and
 * viscosityOfTD sums the three parts.
 */
#include "transport/viscosity.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "transport/transport_coefficients.h"
#include "transport/transport_range.h"

namespace korva {

namespace {

using FluidConstants::Dc;
using FluidConstants::Mw;
using FluidConstants::Tc;

// The correlations' coefficients give eta in micro-Pa s.
constexpr double pascalSecondsPerMicro = 1e-6;

double collisionIntegralOf(double Tstar) {
    using namespace CollisionIntegralCoefficients;
    const elementary::PowersOf powerOfTstar(Tstar);  // pow's bits, log T* formed once
    const double TstarB = powerOfTstar(B);
    // T*^B is computed once and used twice: as the divisor of A and as the factor on the sine
    // term.
    return A / TstarB + C / elementary::exp(D * Tstar) + E / elementary::exp(F * Tstar) +
           R * 1e-4 * TstarB * elementary::sin(S * powerOfTstar(W) - P);
}

double diluteGasOfT(double T) {
    using namespace DiluteGasViscosityCoefficients;
    // A constant, 1 - 0.2756 * 0.471, roughly 0.870; it is recomputed on every call.
    const double Fc = 1.0 - FcOmega * omega;
    return prefactor * std::sqrt(Mw * T) / (sigma * sigma * collisionIntegralOf(T / epsilonOverK)) *
           Fc;
}

// eta1 / eta0, in m3/mol.
double initialDensityFactorOfT(double T) {
    using namespace InitialDensityViscosityCoefficients;
    const double Tstar = T / DiluteGasViscosityCoefficients::epsilonOverK;
    // Converts sigma from nm to m, so NA sigma^3 is in m3/mol. Multiplied by the molar density in
    // mol/m3, this makes eta1 rho a pure number that scales eta0.
    const double sigma_m = DiluteGasViscosityCoefficients::sigma * 1e-9;
    const elementary::PowersOf powerOfTstar(Tstar);  // pow's bits, log T* formed once
    double sum = 0.0;
    // The first exponent is 0, so b[0] enters as a constant term.
    for (std::size_t i = 0; i < b.size(); ++i) {
        sum += b[i] * powerOfTstar(t[i]);
    }
    return NA * sigma_m * sigma_m * sigma_m * sum;
}

double residualOfTD(double T, double rho) {
    using namespace ResidualViscosityCoefficients;
    const double Tr = T / Tc;
    // Dc * Mw is the critical density in kg/m3, the same rhoc that the conductivity uses.
    const double delta = rho / (Dc * Mw);
    const double denominator =
        f[0] + f[1] * delta + f[2] * Tr + f[3] * Tr * delta + f[4] * Tr * delta * delta;
    // At rho = 0, delta^(2/3) is 0 and the denominator reduces to f0 + f2 Tr, which is positive,
    // so the residual is exactly 0.
    return std::sqrt(Tr) * elementary::pow(delta, 2.0 / 3.0) * (e0 + e1 / denominator);
}

}  // namespace

ViscosityParts viscosityPartsOfTD(double T, double rho) {
    if (!insideTransportRange(T, rho)) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan};
    }
    // Mw in g/mol: the molar density in mol/m3 is 1000 rho / Mw.
    const double rhoMolar = 1000.0 * rho / Mw;
    const double eta0 = diluteGasOfT(T);
    return {eta0 * pascalSecondsPerMicro,
            eta0 * initialDensityFactorOfT(T) * rhoMolar * pascalSecondsPerMicro,
            residualOfTD(T, rho) * pascalSecondsPerMicro};
}

double viscosityOfTD(double T, double rho) {
    const ViscosityParts parts = viscosityPartsOfTD(T, rho);
    // A NaN part from outside the range makes the total NaN.
    return parts.diluteGas + parts.initialDensity + parts.residual;
}

}  // namespace korva
