#pragma once

#include <array>

#include "fluid/coefficients.h"

namespace korva {

// The reduced Helmholtz energy and its derivatives for the converged engine,
// split by what they depend on: everything of tau is formed once per
// temperature and reused at every density a solver tries there. Each term is
// n delta^d exp(g(delta)) tau^t exp(h(tau)), its derivatives in the scaled
// forms delta^i tau^j d^(i+j)/d delta^i d tau^j, which is where the
// properties need them.

// What depends on the temperature alone.
struct TemperatureTerms {
    double T = 0.0;    // K
    double tau = 0.0;  // Tc / T
    // tau^t exp(h), and its scaled first and second tau derivatives over it:
    // t + tau h' and (t + tau h')^2 - t + tau^2 h''.
    std::array<double, ResidualCoefficients::rows> factor{};
    std::array<double, ResidualCoefficients::rows> first{};
    std::array<double, ResidualCoefficients::rows> second{};
    double alpha0LessLogDelta = 0.0;  // alpha0 - ln delta
    double tauAlpha0_t = 0.0;
    double tau2Alpha0_tt = 0.0;
};

TemperatureTerms temperatureTermsOf(double T);

// alpha0 and alphaR with their scaled derivatives at one (delta, tau).
struct ReducedHelmholtz {
    double alpha0 = 0.0;
    double tauAlpha0_t = 0.0;
    double tau2Alpha0_tt = 0.0;
    double alphaR = 0.0;
    double deltaAlphaR_d = 0.0;
    double delta2AlphaR_dd = 0.0;
    double tauAlphaR_t = 0.0;
    double tau2AlphaR_tt = 0.0;
    double deltaTauAlphaR_dt = 0.0;
};

// delta = rho / Dc, rho in mol/dm3; delta > 0.
ReducedHelmholtz reducedHelmholtzOf(const TemperatureTerms& tt, double delta);

}  // namespace korva
