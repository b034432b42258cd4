#include "states/third_derivatives.h"

#include <array>

#include "fluid/constants.h"

namespace korva {


namespace {

// A factor f = exp(phi) whose scaled derivatives of phi are P1 = x phi',
// P2 = x^2 phi'' and P3 = x^3 phi''': its own scaled derivatives over f.
struct ScaledFactor {
    double first;
    double second;
    double third;
};
ScaledFactor scaledFactorOf(double P1, double P2, double P3) {
    return {P1, P2 + P1 * P1, P3 + 3.0 * P1 * P2 + P1 * (P1 * P1)};
}

// The tau factor tau^t exp(-beta (tau - gamma)^2) of row k (beta 0 outside
// the Gaussian rows): tau h' = t - 2 beta tau (tau - gamma),
// tau^2 h'' = -t - 2 beta tau^2, tau^3 h''' = 2 t.
ScaledFactor temperatureFactorOf(int k, double tau) {
    const double t = ResidualCoefficients::t[k];
    if (k < ResidualCoefficients::gaussBegin) {
        return scaledFactorOf(t, -t, 2.0 * t);
    }
    const double beta = ResidualCoefficients::beta[k];
    return scaledFactorOf(t - 2.0 * beta * tau * (tau - ResidualCoefficients::gamma[k]), -t - 2.0 * beta * (tau * tau),
                          2.0 * t);
}

}  // namespace

ReducedThirdDerivatives reducedThirdDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt) {
    const double delta = dt.delta;
    const std::array<double, 5> power = {1.0, delta, delta * delta, delta * delta * delta,
                                         (delta * delta) * (delta * delta)};
    ReducedThirdDerivatives r;
    const auto add = [&r, &tt](int k, double value, const ScaledFactor& d) {
        const ScaledFactor t = temperatureFactorOf(k, tt.tau);
        const double term = value * tt.factor[k];
        r.delta3AlphaR_ddd += term * d.third;
        r.delta2TauAlphaR_ddt += term * d.second * t.first;
        r.deltaTau2AlphaR_dtt += term * d.first * t.second;
        r.tau3AlphaR_ttt += term * t.third;
    };
    // The density factor delta^d exp(g): x g' and its kin are 0 in the
    // polynomial rows, -l D, -l (l - 1) D, -l (l - 1) (l - 2) D with
    // D = delta^l in the exponential rows, and -2 eta delta (delta - epsilon),
    // -2 eta delta^2, 0 in the Gaussian rows.
    for (int k = ResidualCoefficients::polyBegin; k < ResidualCoefficients::expBegin; ++k) {
        const double d = ResidualCoefficients::d[k];
        add(k, ResidualCoefficients::n[k] * power[ResidualCoefficients::d[k]], scaledFactorOf(d, -d, 2.0 * d));
    }
    for (int k = ResidualCoefficients::expBegin; k < ResidualCoefficients::gaussBegin; ++k) {
        const double d = ResidualCoefficients::d[k];
        const double l = ResidualCoefficients::l[k];
        const double D = power[ResidualCoefficients::l[k]];
        add(k, ResidualCoefficients::n[k] * power[ResidualCoefficients::d[k]] * dt.expOfMinusPower[ResidualCoefficients::l[k]],
            scaledFactorOf(d - l * D, -d - l * (l - 1.0) * D, 2.0 * d - l * (l - 1.0) * (l - 2.0) * D));
    }
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        const double d = ResidualCoefficients::d[k];
        const double eta = ResidualCoefficients::eta[k];
        add(k, ResidualCoefficients::n[k] * power[ResidualCoefficients::d[k]] * dt.gaussian[k],
            scaledFactorOf(d - 2.0 * eta * delta * (delta - ResidualCoefficients::epsilon[k]), -d - 2.0 * eta * power[2],
                           2.0 * d));
    }
    // The ideal part's (c0 - 1) ln tau + v ln(1 - E0), E0 = exp(-x), x = u tau / Tc:
    // tau^3 alpha0_ttt = 2 (c0 - 1) + v x^3 E0 (1 + E0) / (1 - E0)^3.
    namespace IC = IdealCoefficients;
    const double x = IC::u / tt.T;
    const double oneLessE0 = 1.0 - tt.E0;
    r.tau3Alpha0_ttt = 2.0 * (IC::c0 - 1.0) +
                       IC::v * (x * x * x) * tt.E0 * (1.0 + tt.E0) / (oneLessE0 * oneLessE0 * oneLessE0);
    return r;
}

}  // namespace korva
