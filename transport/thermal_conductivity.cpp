/*
 * Computes the thermal conductivity as the sum of three parts: a rational function of reduced
 * temperature for the dilute gas, a polynomial in reduced density for the residual, and a critical
 * enhancement built from equation-of-state derivatives and the viscosity.
 * thermalConductivityPartsOfTD solves its own states through singlePhaseOfTD and viscosityOfTD,
 * while a caller that already holds a State can pass equationOfStateInputsOf(state) and its own
 * viscosity to thermalConductivityPartsOf. Both entry points check insideTransportRange first and
 * return three NaN parts outside it. Nothing is kept between calls.
 */
#include "transport/thermal_conductivity.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "transport/transport_coefficients.h"
#include "transport/transport_range.h"
#include "transport/viscosity.h"

namespace korva {

namespace {

using FluidConstants::Dc;
using FluidConstants::Mw;
using FluidConstants::Tc;

constexpr double rhoc = Dc * Mw;  // kg/m3
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The engine's units (kJ, kPa) to SI.
constexpr double joulesPerKilojoule = 1000.0;
constexpr double pascalsPerKilopascal = 1000.0;

// Horner's rule from the highest coefficient, so a[i] multiplies x^i; N must be at least 1.
// Example: a = {1, 2, 3}, x = 2 gives 3, then 3*2+2 = 8, then 8*2+1 = 17 = 1 + 2*2 + 3*4.
template <std::size_t N>
double polynomialOf(const std::array<double, N>& a, double x) {
    double sum = a[N - 1];
    // Tests i before decrementing it, so the body sees N-2 down to 0 and the unsigned index never
    // wraps.
    for (std::size_t i = N - 1; i-- > 0;) {
        sum = sum * x + a[i];
    }
    return sum;
}

double diluteGasOfT(double T) {
    using namespace ThermalConductivityCoefficients;
    const double Tr = T / Tc;
    return polynomialOf(A, Tr) / polynomialOf(B, Tr);
}

double residualOfTD(double T, double rho) {
    using namespace ThermalConductivityCoefficients;
    const double Tr = T / Tc;
    const double delta = rho / rhoc;
    // Horner in delta over (B1_i + B2_i Tr), the sum starting at delta^1.
    double sum = 0.0;
    // Multiplying by delta after each addition gives index 0 the power delta^1. Example with two
    // terms c0, c1: c1*d, then (c1*d + c0)*d = c0*d + c1*d^2. At rho = 0 the sum is exactly 0.
    for (std::size_t i = B1.size(); i-- > 0;) {
        sum = (sum + (B1[i] + B2[i] * Tr)) * delta;
    }
    return sum;
}

double criticalEnhancementOf(double T, double rho, const EquationOfStateInputs& eos, double eta) {
    using namespace CriticalEnhancementCoefficients;
    using std::numbers::pi;
    // Returned before rhoc / rho is formed and before the NaN inputs that
    // thermalConductivityPartsOfTD passes at zero density are read.
    if (rho == 0.0) {
        return 0.0;
    }
    // The difference between (d rho/d p)_T at T and the same derivative at Tref, scaled by Tref/T
    // and made dimensionless by pc rho / rhoc^2.
    const double chi =
        pc * rho / (rhoc * rhoc) * (eos.dRhoDp - enhancementTref() / T * eos.dRhoDpAtTref);
    // Where the fluctuations are no larger than the background's, no
    // enhancement; a NaN input stays NaN.
    if (chi <= 0.0) {
        return 0.0;
    }
    const double xi = xi0 * elementary::pow(chi / Gamma, nu / gamma);
    const double y = qD * xi;
    const double cvOverCp = eos.cv / eos.cp;
    const double Omega = 2.0 / pi * ((1.0 - cvOverCp) * elementary::atan(y) + cvOverCp * y);
    const double rhocOverRho = rhoc / rho;
    // 1 - exp(-z) by expm1: for small y the two Omegas nearly cancel.
    const double Omega0 =
        -2.0 / pi * elementary::expm1(-1.0 / (1.0 / y + y * y / 3.0 * rhocOverRho * rhocOverRho));
    // This is the only place eta enters, so a NaN viscosity gives a NaN enhancement whenever chi >
    // 0.
    return rho * eos.cp * RD * kB * T / (6.0 * pi * eta * xi) * (Omega - Omega0);
}

}  // namespace

double enhancementTref() { return CriticalEnhancementCoefficients::TrefOverTc * Tc; }

EquationOfStateInputs equationOfStateInputsOf(const State& atTD) {
    const State atTref = singlePhaseOfTD(enhancementTref(), atTD.rho);
    // Converts cp and cv from kJ/(kg K) to J/(kg K) by multiplying by 1000, and the derivatives
    // from (kg/m3)/kPa to (kg/m3)/Pa by dividing by 1000. Each call solves one extra state at
    // (Tref, rho).
    return {atTD.cp * joulesPerKilojoule, atTD.cv * joulesPerKilojoule,
            atTD.dRhoDp / pascalsPerKilopascal, atTref.dRhoDp / pascalsPerKilopascal};
}

ThermalConductivityParts thermalConductivityPartsOf(double T, double rho,
                                                    const EquationOfStateInputs& eos, double eta) {
    if (!insideTransportRange(T, rho)) {
        return {nan, nan, nan};
    }
    return {diluteGasOfT(T), residualOfTD(T, rho), criticalEnhancementOf(T, rho, eos, eta)};
}

ThermalConductivityParts thermalConductivityPartsOfTD(double T, double rho) {
    if (!insideTransportRange(T, rho)) {
        return {nan, nan, nan};
    }
    // The dilute limit needs nothing from the equation of state, which has no
    // finite Helmholtz energy at zero density.
    const EquationOfStateInputs eos = rho == 0.0 ? EquationOfStateInputs{nan, nan, nan, nan}
                                                 : equationOfStateInputsOf(singlePhaseOfTD(T, rho));
    // Viscosity is taken at the same (T, rho). At rho = 0 the NaN inputs are never read, because
    // the enhancement returns 0 first.
    return thermalConductivityPartsOf(T, rho, eos, viscosityOfTD(T, rho));
}

double thermalConductivityOf(const ThermalConductivityParts& parts) {
    // A NaN in any part makes the sum NaN.
    return parts.diluteGas + parts.residual + parts.criticalEnhancement;
}

double thermalConductivityOfTD(double T, double rho) {
    return thermalConductivityOf(thermalConductivityPartsOfTD(T, rho));
}

}  // namespace korva
