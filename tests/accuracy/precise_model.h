#pragma once

#include <cmath>

#include "fluid/coefficients.h"
#include "fluid/constants.h"

namespace korva {

// The equation of state written a second time, for any number type: the same
// published coefficient tables, but its own arithmetic (every term with its
// derivatives from one exponent, reduced derivatives in the scaled forms
// delta^k d^k/d delta^k), so that an error in the shipped double routines
// cannot repeat itself here. Evaluated in long double to find brackets and in
// Precise (multiprecision.h) for every value that is reported.
//
// Units as in the shipped model: K, mol/dm3, kPa, kJ/kg, kJ/(kg K).

template <class Real>
struct ReducedHelmholtz {
    Real alpha0;
    Real tauAlpha0_t;       // tau d(alpha0)/d(tau)
    Real alphaR;
    Real deltaAlphaR_d;     // delta d(alphaR)/d(delta)
    Real delta2AlphaR_dd;   // delta^2 d2(alphaR)/d(delta)2
    Real tauAlphaR_t;       // tau d(alphaR)/d(tau)
    Real tau2Alpha0_tt;     // tau^2 d2(alpha0)/d(tau)2
    Real tau2AlphaR_tt;     // tau^2 d2(alphaR)/d(tau)2
    Real deltaTauAlphaR_dt; // delta tau d2(alphaR)/d(delta)d(tau)
    // Sums of the magnitudes of the residual terms of alphaR, delta alphaR_d
    // and tau alphaR_t: how large a rounding a double evaluation of each sum
    // carries (evaluation_rounding.h).
    Real alphaRTerms;
    Real deltaAlphaR_dTerms;
    Real tauAlphaR_tTerms;
};

template <class Real>
ReducedHelmholtz<Real> reducedHelmholtzOf(const Real& delta, const Real& tau) {
    namespace rc = ResidualCoefficients;
    using std::exp;
    using std::fabs;
    using std::log;
    using std::pow;
    ReducedHelmholtz<Real> r{Real(0.0), Real(0.0), Real(0.0), Real(0.0), Real(0.0), Real(0.0),
                             Real(0.0), Real(0.0), Real(0.0), Real(0.0), Real(0.0), Real(0.0)};
    for (int k = 0; k < rc::end; ++k) {
        const Real d(static_cast<int>(rc::d[k]));
        // A term is n delta^d tau^t exp(g(delta) + h(tau)); dg = delta g',
        // ddg = delta^2 g'', dh = tau h', ddh = tau^2 h''. The two factors are
        // separate, so the mixed derivative is the product of the first ones.
        Real g(0.0), dg(0.0), ddg(0.0), h(0.0), dh(0.0), ddh(0.0);
        if (k >= rc::gaussBegin) {
            const Real eta(rc::eta[k]), beta(rc::beta[k]);
            const Real dd = delta - Real(rc::epsilon[k]);
            const Real dt = tau - Real(rc::gamma[k]);
            g = -(eta * dd * dd);
            dg = Real(-2.0) * eta * delta * dd;
            ddg = Real(-2.0) * eta * delta * delta;
            h = -(beta * dt * dt);
            dh = Real(-2.0) * beta * tau * dt;
            ddh = Real(-2.0) * beta * tau * tau;
        } else if (k >= rc::expBegin) {
            const Real l(static_cast<int>(rc::l[k]));
            const Real D = pow(delta, l);
            g = -D;
            dg = -(l * D);
            ddg = -(l * (l - Real(1.0)) * D);
        }
        const Real term = Real(rc::n[k]) * pow(delta, d) * pow(tau, Real(rc::t[k])) * exp(g + h);
        const Real t(rc::t[k]);
        const Real first = d + dg;
        const Real firstT = t + dh;
        r.alphaR += term;
        r.deltaAlphaR_d += term * first;
        r.delta2AlphaR_dd += term * (first * first - d + ddg);
        r.tauAlphaR_t += term * firstT;
        r.tau2AlphaR_tt += term * (firstT * firstT - t + ddh);
        r.deltaTauAlphaR_dt += term * first * firstT;
        r.alphaRTerms += fabs(term);
        r.deltaAlphaR_dTerms += fabs(term * first);
        r.tauAlphaR_tTerms += fabs(term * firstT);
    }

    using namespace IdealCoefficients;
    using FluidConstants::Tc;
    const Real c0m1 = Real(c0) - Real(1.0);
    const Real E = exp(-(Real(u) * tau / Real(Tc)));
    r.alpha0 = log(delta) + Real(a2) * tau + Real(a1) + c0m1 * log(tau) +
               Real(v) * log(Real(1.0) - E);
    r.tauAlpha0_t = c0m1 + Real(a2) * tau + tau * Real(u) * Real(v) * E / (Real(Tc) * (Real(1.0) - E));
    // With x = u tau / Tc: d/dx of E/(1 - E) is -E/(1 - E)^2.
    const Real x = Real(u) * tau / Real(Tc);
    const Real oneMinusE = Real(1.0) - E;
    r.tau2Alpha0_tt = -c0m1 - Real(v) * x * x * E / (oneMinusE * oneMinusE);
    return r;
}

// Every property of one (rho, T) state from one evaluation of the sums.
// Mass-based properties per kg as the engine gives them; densities molar.
template <class Real>
struct PreciseState {
    Real rho;              // mol/dm3
    Real p;                // kPa
    Real dPdRho;           // kPa per mol/dm3, at constant T
    Real dPdT;             // kPa/K, at constant rho
    Real h;                // kJ/kg
    Real s;                // kJ/(kg K)
    Real Z;
    Real gibbsOverRT;      // molar Gibbs energy over R T
    Real u;                // kJ/kg
    Real g;                // kJ/kg
    Real cv;               // kJ/(kg K)
    Real cp;               // kJ/(kg K)
    Real w;                // m/s
    Real jouleThomson;     // K/kPa, (dT/dp) at constant h
    Real compressibility;  // 1/kPa, (1/rho)(d rho/d p) at constant T
    Real expansivity;      // 1/K, -(1/rho)(d rho/d T) at constant p
    Real dRhoDp;           // (mol/dm3)/kPa, at constant T
};

template <class Real>
PreciseState<Real> preciseStateOf(const Real& rho, const Real& T) {
    using namespace FluidConstants;
    using std::sqrt;
    const Real R(Rgas);
    const Real delta = rho / Real(Dc);
    const Real tau = Real(Tc) / T;
    const ReducedHelmholtz<Real> a = reducedHelmholtzOf(delta, tau);
    const Real one(1.0);
    const Real Z = one + a.deltaAlphaR_d;
    const Real tauTotalt = a.tauAlpha0_t + a.tauAlphaR_t;
    const Real specificR = R / Real(Mw);
    // (dp/drho)_T / RT, (dp/dT)_rho / (rho R) and cv / R (negative) in reduced form.
    const Real B = one + Real(2.0) * a.deltaAlphaR_d + a.delta2AlphaR_dd;
    const Real A = one + a.deltaAlphaR_d - a.deltaTauAlphaR_dt;
    const Real C = a.tau2Alpha0_tt + a.tau2AlphaR_tt;
    const Real dPdRho = R * T * B;
    const Real rhoDPdRho = rho * dPdRho;
    const Real molarMass_kgPerMol = Real(Mw) / Real(1000.0);
    PreciseState<Real> st;
    st.rho = rho;
    st.p = rho * R * T * Z;
    st.dPdRho = dPdRho;
    st.dPdT = rho * R * A;
    st.h = specificR * T * (Z + tauTotalt);
    st.s = specificR * (tauTotalt - a.alpha0 - a.alphaR);
    st.Z = Z;
    st.gibbsOverRT = a.alpha0 + a.alphaR + Z;
    st.u = specificR * T * tauTotalt;
    st.g = specificR * T * st.gibbsOverRT;
    st.cv = -(specificR * C);
    st.cp = specificR * (A * A / B - C);
    st.w = sqrt(R * T / molarMass_kgPerMol * (B - A * A / C));
    st.jouleThomson = -(a.deltaAlphaR_d + a.delta2AlphaR_dd + a.deltaTauAlphaR_dt) /
                      ((A * A - C * B) * rho * R);
    st.compressibility = one / rhoDPdRho;
    st.expansivity = st.dPdT / rhoDPdRho;
    st.dRhoDp = one / dPdRho;
    return st;
}

}  // namespace korva
