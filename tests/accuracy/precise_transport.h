#pragma once

#include <cmath>
#include <cstddef>

#include "fluid/constants.h"
#include "tests/accuracy/precise_model.h"
#include "transport/transport_coefficients.h"

namespace korva {

// The transport correlations written a second time, for any number type:
// the same coefficient tables, but their own arithmetic (every sum term by
// term with pow, divisions where the shipped code multiplies and the reverse,
// constants derived in Real), and the equation of state's inputs from the
// precise model. Evaluated in Precise (multiprecision.h).
//
// Units: T in K, rho in kg/m3; eta in Pa s, lambda in W/(m K), sigma in N/m,
// cp in J/(kg K).

template <class Real>
Real precisePi() {
    using std::atan;
    return Real(4.0) * atan(Real(1.0));
}

template <class Real>
Real preciseCriticalDensity() {
    return Real(FluidConstants::Dc) * Real(FluidConstants::Mw);
}

template <class Real>
Real preciseViscosityOf(const Real& T, const Real& rho) {
    using std::exp;
    using std::pow;
    using std::sin;
    using std::sqrt;
    namespace dg = DiluteGasViscosityCoefficients;
    namespace ci = CollisionIntegralCoefficients;
    namespace id = InitialDensityViscosityCoefficients;
    namespace rv = ResidualViscosityCoefficients;
    const Real one(1.0);

    const Real Tstar = T / Real(dg::epsilonOverK);
    const Real Omega = Real(ci::A) * pow(Tstar, -Real(ci::B)) +
                       Real(ci::C) * exp(-(Real(ci::D) * Tstar)) +
                       Real(ci::E) * exp(-(Real(ci::F) * Tstar)) +
                       Real(ci::R) / Real(10000.0) * pow(Tstar, Real(ci::B)) *
                           sin(Real(ci::S) * pow(Tstar, Real(ci::W)) - Real(ci::P));
    const Real Fc = one - Real(dg::FcOmega) * Real(dg::omega);
    const Real sigma_nm(dg::sigma);
    const Real eta0 = Real(dg::prefactor) * sqrt(Real(FluidConstants::Mw) * T) * Fc /
                      (sigma_nm * sigma_nm) / Omega;

    Real sum(0.0);
    for (std::size_t i = 0; i < id::b.size(); ++i) {
        sum += Real(id::b[i]) * pow(Tstar, Real(id::t[i]));
    }
    const Real sigma_m = sigma_nm / Real(1e9);
    const Real eta1 = eta0 * Real(id::NA) * pow(sigma_m, Real(3.0)) * sum;
    const Real rhoMolar_molPerM3 = rho / (Real(FluidConstants::Mw) / Real(1000.0));

    const Real Tr = T / Real(FluidConstants::Tc);
    const Real delta = rho / preciseCriticalDensity<Real>();
    const Real denominator = Real(rv::f[0]) + Real(rv::f[1]) * delta + Real(rv::f[2]) * Tr +
                             Real(rv::f[3]) * Tr * delta +
                             Real(rv::f[4]) * Tr * pow(delta, Real(2.0));
    const Real residual = (delta > Real(0.0) ? pow(delta, Real(2.0) / Real(3.0)) : Real(0.0)) *
                          sqrt(Tr) * (Real(rv::e0) + Real(rv::e1) / denominator);

    return (eta0 + eta1 * rhoMolar_molPerM3 + residual) / Real(1e6);
}

template <class Real>
struct PreciseThermalConductivity {
    Real lambda;
    Real criticalEnhancement;
};

// cp and cv in J/(kg K), (d rho/d p)_T in (kg/m3)/Pa at (T, rho) and at
// (1.5 Tc, rho), eta in Pa s at (T, rho).
template <class Real>
PreciseThermalConductivity<Real> preciseThermalConductivityOf(const Real& T, const Real& rho,
                                                              const Real& cp, const Real& cv,
                                                              const Real& dRhoDp,
                                                              const Real& dRhoDpAtTref,
                                                              const Real& eta) {
    using std::atan;
    using std::exp;
    using std::pow;
    namespace tc = ThermalConductivityCoefficients;
    namespace ce = CriticalEnhancementCoefficients;
    const Real one(1.0);
    const Real zero(0.0);
    const Real pi = precisePi<Real>();
    const Real rhoc = preciseCriticalDensity<Real>();
    const Real Tr = T / Real(FluidConstants::Tc);
    const Real delta = rho / rhoc;

    Real numerator(0.0), denominator(0.0);
    for (std::size_t i = 0; i < tc::A.size(); ++i) {
        numerator += Real(tc::A[i]) * pow(Tr, Real(static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < tc::B.size(); ++i) {
        denominator += Real(tc::B[i]) * pow(Tr, Real(static_cast<int>(i)));
    }
    Real residual(0.0);
    for (std::size_t i = 0; i < tc::B1.size(); ++i) {
        residual +=
            (Real(tc::B1[i]) + Real(tc::B2[i]) * Tr) * pow(delta, Real(static_cast<int>(i + 1)));
    }

    Real enhancement(0.0);
    const Real Tref = Real(ce::TrefOverTc) * Real(FluidConstants::Tc);
    const Real chi =
        rho > zero ? Real(ce::pc) * rho / (rhoc * rhoc) * (dRhoDp - Tref / T * dRhoDpAtTref) : zero;
    if (chi > zero) {
        const Real xi = Real(ce::xi0) * pow(chi / Real(ce::Gamma), Real(ce::nu) / Real(ce::gamma));
        const Real y = xi * Real(ce::qD);
        const Real Omega = Real(2.0) / pi * ((cp - cv) / cp * atan(y) + cv / cp * y);
        const Real Omega0 =
            Real(2.0) / pi *
            (one - exp(-one / (one / y + y * y / Real(3.0) * rhoc * rhoc / (rho * rho))));
        enhancement = rho * cp * Real(ce::RD) * Real(ce::kB) * T * (Omega - Omega0) /
                      (Real(6.0) * pi * eta * xi);
    }
    return {numerator / denominator + residual + enhancement, enhancement};
}

template <class Real>
Real preciseSurfaceTensionOf(const Real& T) {
    using std::pow;
    namespace st = SurfaceTensionCoefficients;
    return Real(st::sigma0) * pow(Real(1.0) - T / Real(FluidConstants::Tc), Real(st::n));
}

template <class Real>
struct PreciseTransport {
    // What the equation of state gave: cp and cv in J/(kg K), (d rho/d p)_T
    // in (kg/m3)/Pa at (T, rho) and at (1.5 Tc, rho).
    Real cp;
    Real cv;
    Real dRhoDp;
    Real dRhoDpAtTref;
    Real eta;
    Real lambda;
    Real criticalEnhancement;
    Real prandtl;
    Real kinematicViscosity;
    Real thermalDiffusivity;
};

// Every number of a single-phase (or saturated) state at (T, rho), rho > 0,
// with the equation of state evaluated at (T, rho) and (1.5 Tc, rho).
template <class Real>
PreciseTransport<Real> preciseTransportOf(const Real& T, const Real& rho) {
    using FluidConstants::Mw;
    // The precise model takes mol/dm3 (kg/m3 over Mw) and gives cp in
    // kJ/(kg K) and (d rho/d p)_T in (mol/dm3)/kPa, which times Mw/1000 is
    // (kg/m3)/Pa.
    const Real rhoMolar = rho / Real(Mw);
    const Real Tref = Real(CriticalEnhancementCoefficients::TrefOverTc) * Real(FluidConstants::Tc);
    const PreciseState<Real> at = preciseStateOf(rhoMolar, T);
    const PreciseState<Real> atTref = preciseStateOf(rhoMolar, Tref);
    const Real toSI = Real(Mw) / Real(1000.0);
    const Real cp = at.cp * Real(1000.0);
    const Real cv = at.cv * Real(1000.0);
    const Real dRhoDp = at.dRhoDp * toSI;
    const Real dRhoDpAtTref = atTref.dRhoDp * toSI;
    const Real eta = preciseViscosityOf(T, rho);
    const PreciseThermalConductivity<Real> lambda =
        preciseThermalConductivityOf(T, rho, cp, cv, dRhoDp, dRhoDpAtTref, eta);
    return {cp,
            cv,
            dRhoDp,
            dRhoDpAtTref,
            eta,
            lambda.lambda,
            lambda.criticalEnhancement,
            eta * cp / lambda.lambda,
            eta / rho,
            lambda.lambda / cp / rho};
}

}  // namespace korva
