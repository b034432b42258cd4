/*
 * Computes reference properties from density and temperature by using the reference Helmholtz
 * routines with the shared PropertyFormulas relations. Each relation turns rho and T into delta =
 * rho/Dc and tau = Tc/T and passes the derivatives it needs. The composite properties (Gibbs
 * energy, enthalpy, compressibility) call the simpler relations again instead of reusing their
 * values, so every piece is evaluated afresh. cp0OfT depends on temperature alone, through
 * IdealCoefficients.
 */
#include "tests/reference/properties.h"

#include <cmath>

#include "fluid/coefficients.h"
#include "fluid/constants.h"
#include "tests/reference/helmholtz.h"
#include "fluid/property_formulas.h"

namespace korva {

using namespace FluidConstants;
namespace IC = IdealCoefficients;
using std::pow;

// The reference relations: each calls the named Helmholtz routines it needs
// and shares nothing with any other relation or call.
namespace {

// Passes the residual part first and the ideal part second to PropertyFormulas::totalAlpha.
double totalAlpha(double delta, double tau) {
    return PropertyFormulas::totalAlpha(alphaR(delta, tau), alpha0(delta, tau));
}

}  // namespace

double pressureOfDT(double rho, double T) {
    const double tau = Tc / T;
    const double delta = rho / Dc;
    return PropertyFormulas::pressure(T, delta, alphaR_d(delta, tau));
}

double dPdD(double rho, double T) {
    const double tau = Tc / T;
    const double delta = rho / Dc;
    // delta^2 is formed with pow and passed separately from delta.
    return PropertyFormulas::pressureSlope(T, delta, pow(delta, 2.0), alphaR_d(delta, tau),
                             alphaR_dd(delta, tau));
}

double d2PdD2(double rho, double T) {
    const double tau = Tc / T;
    const double delta = rho / Dc;
    return PropertyFormulas::pressureCurvature(T, delta, pow(delta, 2.0), alphaR_d(delta, tau),
                                 alphaR_dd(delta, tau), alphaR_ddd(delta, tau));
}

double helmholtzOfDT(double rho, double T) {
    const double tau = Tc / T;
    const double delta = rho / Dc;
    return PropertyFormulas::helmholtz(T, totalAlpha(delta, tau));
}

// Pressure and Helmholtz energy each recompute delta and tau from rho and T.
double gibbsOfDT(double rho, double T) {
    return PropertyFormulas::gibbs(rho, pressureOfDT(rho, T), helmholtzOfDT(rho, T));
}

double entropyOfDT(double rho, double T) {
    const double tau = Tc / T;
    const double delta = rho / Dc;
    // The four tau derivatives are passed separately instead of through alphaR_t, so that
    // PropertyFormulas fixes the order of the sum.
    const double S = PropertyFormulas::tauDerivativeTotal(arPoly_t(delta, tau), alpha0_t(delta, tau),
                                            arExp_t(delta, tau), arGauss_t(delta, tau));
    return PropertyFormulas::entropy(tau, S, totalAlpha(delta, tau));
}

// Pressure, Helmholtz energy and entropy are each evaluated from scratch, so enthalpy repeats the
// work of all three.
double enthalpyOfDT(double rho, double T) {
    return PropertyFormulas::enthalpy(rho, T, pressureOfDT(rho, T), helmholtzOfDT(rho, T), entropyOfDT(rho, T));
}

double compressibilityOfDT(double rho, double T) {
    return PropertyFormulas::compressibility(rho, T, pressureOfDT(rho, T));
}

double cp0OfT(double T) {
    const double x = IC::u / T;
    const double ex = std::exp(x);
    // With x = u/T, this is (x²·v·e^x/(e^x - 1)² + c0)·Rgas; as T grows, x tends to 0 and the
    // first term tends to v.
    return (((pow(x, 2.0) * IC::v) * ex) / pow(ex - 1.0, 2.0) + IC::c0) * Rgas;
}

}  // namespace korva
