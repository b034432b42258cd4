#include "states/reduced_helmholtz.h"

#include <cmath>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "fluid/helmholtz_terms.h"

namespace korva {

namespace RC = ResidualCoefficients;

// delta^d and delta^l come from a table of the first four powers.
static_assert(RC::exponentsWithin(4, 2),
              "a row's d or l lies outside the powers formed per density");

TemperatureTerms temperatureTermsOf(double T) {
    TemperatureTerms tt;
    tt.T = T;
    tt.tau = FluidConstants::Tc / T;
    const double tau = tt.tau;
    const double logTau = elementary::log(tau);
    // One exponential per row, tau^t and the Gaussian's tau factor together;
    // a quarter-integer t of the other rows is a product of fourth roots.
    const double fourthRoot = std::sqrt(std::sqrt(tau));
    for (int k = 0; k < RC::gaussBegin; ++k) {
        const double t = RC::t[k];
        const double quarters = 4.0 * t;
        if (quarters == std::floor(quarters) && quarters >= 1.0 && quarters <= 9.0) {
            double power = fourthRoot;
            for (int i = 1; i < static_cast<int>(quarters); ++i) {
                power *= fourthRoot;
            }
            tt.factor[k] = power;
        } else {
            tt.factor[k] = elementary::exp(t * logTau);
        }
        tt.first[k] = t;
        tt.second[k] = t * (t - 1.0);
    }
    for (int k = RC::gaussBegin; k < RC::end; ++k) {
        const double t = RC::t[k];
        const double shift = tau - RC::gamma[k];
        tt.factor[k] = elementary::exp(t * logTau - RC::beta[k] * (shift * shift));
        const double first = t - 2.0 * RC::beta[k] * tau * shift;
        tt.first[k] = first;
        tt.second[k] = first * first - t - 2.0 * RC::beta[k] * (tau * tau);
    }

    namespace IC = IdealCoefficients;
    const double E0 = elementary::exp(HelmholtzTerms::idealExponent(tau));
    tt.alpha0LessLogDelta = HelmholtzTerms::ideal(tau, 0.0, logTau, elementary::log1p(-E0));
    tt.tauAlpha0_t = tau * HelmholtzTerms::ideal_t(tau, E0);
    const double x = IC::u / T;
    const double oneLessE0 = 1.0 - E0;
    tt.tau2Alpha0_tt = -(IC::c0 - 1.0) - IC::v * (x * x) * E0 / (oneLessE0 * oneLessE0);
    return tt;
}

ReducedHelmholtz reducedHelmholtzOf(const TemperatureTerms& tt, double delta) {
    const std::array<double, 5> power = {1.0, delta, delta * delta, delta * delta * delta,
                                         (delta * delta) * (delta * delta)};
    const std::array<double, 3> expOfMinusPower = {0.0, elementary::exp(-power[1]), elementary::exp(-power[2])};
    ReducedHelmholtz r;
    const auto add = [&r, &tt](int k, double value, double first, double second) {
        const double term = value * tt.factor[k];
        r.alphaR += term;
        r.deltaAlphaR_d += term * first;
        r.delta2AlphaR_dd += term * second;
        r.tauAlphaR_t += term * tt.first[k];
        r.tau2AlphaR_tt += term * tt.second[k];
        r.deltaTauAlphaR_dt += (term * first) * tt.first[k];
    };
    for (int k = RC::polyBegin; k < RC::expBegin; ++k) {
        const double d = RC::d[k];
        add(k, RC::n[k] * power[RC::d[k]], d, d * (d - 1.0));
    }
    for (int k = RC::expBegin; k < RC::gaussBegin; ++k) {
        const double d = RC::d[k];
        const double l = RC::l[k];
        const double D = power[RC::l[k]];
        const double first = d - l * D;
        add(k, RC::n[k] * power[RC::d[k]] * expOfMinusPower[RC::l[k]], first,
            first * first - d - l * (l - 1.0) * D);
    }
    for (int k = RC::gaussBegin; k < RC::end; ++k) {
        const double d = RC::d[k];
        const double eta = RC::eta[k];
        const double shift = delta - RC::epsilon[k];
        const double first = d - 2.0 * eta * delta * shift;
        add(k, RC::n[k] * power[RC::d[k]] * elementary::exp(-eta * (shift * shift)), first,
            first * first - d - 2.0 * eta * power[2]);
    }
    r.alpha0 = elementary::log(delta) + tt.alpha0LessLogDelta;
    r.tauAlpha0_t = tt.tauAlpha0_t;
    r.tau2Alpha0_tt = tt.tau2Alpha0_tt;
    return r;
}

}  // namespace korva
