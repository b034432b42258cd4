#pragma once

#include <array>

#include "fluid/coefficients.h"
#include "fluid/helmholtz_terms.h"

namespace korva {

// The reduced Helmholtz energy and its derivatives for the converged engine,
// split by what they depend on: everything of tau is formed once per
// temperature and reused at every density a solver tries there. Each term is
// n delta^d exp(g(delta)) tau^t exp(h(tau)), its derivatives in the scaled
// forms delta^i tau^j d^(i+j)/d delta^i d tau^j, which is where the
// properties need them; each factor's slopes are fluid/helmholtz_terms.h's.

// The scaled tau slopes of the rows without a Gaussian, t and t (t - 1), are
// the same at every temperature: formed once, when compiling (the same
// doubles as at run time: no contraction), and only the Gaussian rows'
// are formed per temperature.
template <bool second>
constexpr std::array<double, ResidualCoefficients::rows> constantTauSlopes() {
    std::array<double, ResidualCoefficients::rows> slopes{};
    for (int k = 0; k < ResidualCoefficients::gaussBegin; ++k) {
        const HelmholtzTerms::FactorSlopes power =
            HelmholtzTerms::powerSlopes(ResidualCoefficients::t[k]);
        slopes[k] = second ? HelmholtzTerms::powerSecond(power.power) : power.first;
    }
    return slopes;
}

// What depends on the temperature alone.
struct TemperatureTerms {
    double T = 0.0;    // K
    double tau = 0.0;  // Tc / T
    // tau^t exp(h), and its scaled first and second tau derivatives over it:
    // t + tau h' and (t + tau h')^2 - t + tau^2 h''.
    std::array<double, ResidualCoefficients::rows> factor{};
    std::array<double, ResidualCoefficients::rows> first = constantTauSlopes<false>();
    std::array<double, ResidualCoefficients::rows> second = constantTauSlopes<true>();
    double alpha0LessLogDelta = 0.0;  // alpha0 - ln delta
    double tauAlpha0_t = 0.0;
    double tau2Alpha0_tt = 0.0;
    // What the terms at a nearby temperature are formed from.
    double logTau = 0.0;
    double E0 = 0.0;            // exp of the ideal part's exponent
    double logOneLessE0 = 0.0;  // ln(1 - E0)
};

TemperatureTerms temperatureTermsOf(double T);
// Only what the pressure, its slope along density and the enthalpy take: the
// factors, their first tau slopes and tauAlpha0_t (the same doubles as
// temperatureTermsOf's); the second slopes and the ideal part's value and
// second derivative NaN, which stay NaN when the terms are carried.
TemperatureTerms enthalpyTemperatureTermsOf(double T);

// What depends on the density alone: its logarithm and the exponentials of
// the exponential and Gaussian rows.
struct DensityTerms {
    double delta = 0.0;
    double logDelta = 0.0;
    std::array<double, 3> expOfMinusPower{};  // exp(-delta^l) at l = 1, 2
    // exp(-eta (delta - epsilon)^2) of the Gaussian rows (0 in the others).
    std::array<double, ResidualCoefficients::rows> gaussian{};
};

// delta > 0.
DensityTerms densityTermsOf(double delta);

// The terms at T, or at delta, from those formed at a temperature or density
// within 1e-5 of it (relative): each exponential is the one there
// times exp of the small difference of its arguments, by a short series, and
// each logarithm the one there plus a series: a few products in place of an
// elementary function, as close to the exact value as the direct way (within
// an ulp or so). Further away, or from terms never formed (T or delta 0), the
// terms are formed directly. Solvers evaluate where their last step was
// tiny, and the state they end on a rounding's step from the last
// evaluation.
TemperatureTerms temperatureTermsNear(const TemperatureTerms& near, double T);
DensityTerms densityTermsNear(const DensityTerms& near, double delta);
// The same in place, for a solver's own terms.
void moveTemperatureTerms(TemperatureTerms& tt, double T);
void moveDensityTerms(DensityTerms& dt, double delta);

// Both, where a solver last evaluated the equation (none formed yet: T and
// delta 0), carried to its next (T, delta) by `moveTo`.
struct EquationTerms {
    TemperatureTerms t{};
    DensityTerms d{};

    void moveTo(double T, double delta) {
        moveTemperatureTerms(t, T);
        moveDensityTerms(d, delta);
    }
};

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
ReducedHelmholtz reducedHelmholtzOf(const TemperatureTerms& tt, const DensityTerms& dt);
// Only what the pressure and its slope along density take: deltaAlphaR_d and
// delta2AlphaR_dd, the same doubles as reducedHelmholtzOf's, every other
// member 0. A density step needs no more.
ReducedHelmholtz pressureDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt);
// The same with tauAlphaR_t and tauAlpha0_t besides: what the enthalpy takes.
ReducedHelmholtz enthalpyDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt);

// delta^d and delta^l come from a table of the first four powers.
static_assert(ResidualCoefficients::exponentsWithin(4, 2),
              "a row's d or l lies outside the powers formed per density");

// The rows' walk both the derivative sums make (reducedHelmholtzOf and
// reducedThirdDerivativesOf), from row 0 in increasing k: each row's term
// n delta^d exp(g) tau^t exp(h) and its density factor's slopes go to
// `visit`. Inlined whole, walk and visit, so that the sums stay in registers
// as in loops written out.
template <class Visit>
[[gnu::always_inline]] inline void forEachResidualTerm(const TemperatureTerms& tt,
                                                       const DensityTerms& dt, Visit visit) {
    namespace RC = ResidualCoefficients;
    using HelmholtzTerms::dOf;
    using HelmholtzTerms::lOf;
    const double delta = dt.delta;
    const std::array<double, 5> power = {1.0, delta, delta * delta, delta * delta * delta,
                                         (delta * delta) * (delta * delta)};
    for (int k = RC::polyBegin; k < RC::expBegin; ++k) {
        visit(k, RC::n[k] * power[RC::d[k]] * tt.factor[k], HelmholtzTerms::powerSlopes(dOf(k)));
    }
    for (int k = RC::expBegin; k < RC::gaussBegin; ++k) {
        visit(k, RC::n[k] * power[RC::d[k]] * dt.expOfMinusPower[RC::l[k]] * tt.factor[k],
              HelmholtzTerms::expDensitySlopes(dOf(k), lOf(k), power[RC::l[k]]));
    }
    for (int k = RC::gaussBegin; k < RC::end; ++k) {
        visit(k, RC::n[k] * power[RC::d[k]] * dt.gaussian[k] * tt.factor[k],
              HelmholtzTerms::gaussDensitySlopes(dOf(k), RC::eta[k], RC::epsilon[k], delta,
                                                 power[2]));
    }
}

// One row's term and its scaled derivatives to the second, as
// reducedHelmholtzOf adds them.
struct TermDerivatives {
    double value;
    double d;
    double dd;
    double t;
    double tt;
    double dt;
};
[[gnu::always_inline]] inline TermDerivatives termDerivativesOf(
    const TemperatureTerms& tt, int k, double term, const HelmholtzTerms::FactorSlopes& density) {
    const double first = density.first;
    const double second = HelmholtzTerms::factorSecond(density);
    return {term,
            term * first,
            term * second,
            term * tt.first[k],
            term * tt.second[k],
            (term * first) * tt.first[k]};
}

}  // namespace korva
