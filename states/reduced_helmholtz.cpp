#include "states/reduced_helmholtz.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "fluid/helmholtz_terms.h"

namespace korva {


namespace {

// The scaled tau derivatives over each Gaussian row's factor, functions of
// tau (the other rows' are TemperatureTerms' constants).
void fillSlopes(TemperatureTerms& tt) {
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        const HelmholtzTerms::FactorSlopes slopes = HelmholtzTerms::tauSlopesOfRow(k, tt.tau);
        tt.first[k] = slopes.first;
        tt.second[k] = HelmholtzTerms::factorSecond(slopes);
    }
}

// The ideal part from tau, ln tau, E0 and ln(1 - E0).
void fillIdeal(TemperatureTerms& tt) {
    const double tau = tt.tau;
    tt.alpha0LessLogDelta = HelmholtzTerms::ideal(tau, 0.0, tt.logTau, tt.logOneLessE0);
    tt.tauAlpha0_t = tau * HelmholtzTerms::ideal_t(tau, tt.E0);
    tt.tau2Alpha0_tt = HelmholtzTerms::idealTau2_tt(tt.T, tt.E0);
}

// ln(1 + r) for |r| <= 1e-5 by its series to r^3: the rest is below
// 2.5e-21, against a logarithm near 1 or a change of an exponent.
constexpr double smallRatio = 1e-5;
double log1pOfSmall(double r) { return r * (1.0 + r * (-1.0 / 2 + r * (1.0 / 3))); }

// How near, relative, terms must lie to be carried to T or delta: as far as
// a start good to a few digits puts a solver's second evaluation, and within
// the logarithm's series.
constexpr double nearEnough = smallRatio;

// exp(a) - 1 for |a| <= 2e-3 by its series to a^5; the rest is below
// 9e-20 of exp(a). Within 1e-6 (the last steps of a solver) to a^2, the
// rest below 1.7e-19.
constexpr double smallExponent = 2e-3;
constexpr double tinyExponent = 1e-6;
double expm1OfSmall(double a) {
    return a * (1.0 + a * (1.0 / 2 + a * (1.0 / 6 + a * (1.0 / 24 + a * (1.0 / 120)))));
}
double expm1OfTiny(double a) { return a + a * (0.5 * a); }

// Whether every change from `begin` on lies within the series' bound, and
// whether all lie within the short one's.
struct SeriesFit {
    bool small;
    bool tiny;
};
template <std::size_t n>
SeriesFit fitOf(const std::array<double, n>& change, std::size_t begin) {
    SeriesFit fit{true, true};
    for (std::size_t k = begin; k < n; ++k) {
        const double size = std::fabs(change[k]);
        fit.small = fit.small & (size <= smallExponent);
        fit.tiny = fit.tiny & (size <= tinyExponent);
    }
    return fit;
}

// Each value from `begin` on times exp of its change, in place, added to its
// own bits (x + x (exp(a) - 1)).
template <std::size_t n>
void carry(std::array<double, n>& values, const std::array<double, n>& change, bool tiny,
           std::size_t begin) {
    if (tiny) {
        for (std::size_t k = begin; k < n; ++k) {
            values[k] = values[k] + values[k] * expm1OfTiny(change[k]);
        }
    } else {
        for (std::size_t k = begin; k < n; ++k) {
            values[k] = values[k] + values[k] * expm1OfSmall(change[k]);
        }
    }
}

// The terms carried to T in place; false, and untouched, where they lie too
// far.
bool carried(TemperatureTerms& tt, double T) {
    const double tau = FluidConstants::Tc / T;
    // tau and tt.tau within a factor of 2: their difference is exact.
    const double step = tau - tt.tau;
    const double ratio = step / tt.tau;
    if (!(std::fabs(ratio) <= nearEnough)) {
        return false;
    }
    const double logRatio = log1pOfSmall(ratio);
    // Each factor's exponent t ln tau - beta (tau - gamma)^2 changes by
    // t ln(tau/tau0) - beta step (tau + tau0 - 2 gamma).
    const double sum = tau + tt.tau;
    std::array<double, ResidualCoefficients::rows> change{};
    for (int k = 0; k < ResidualCoefficients::gaussBegin; ++k) {
        change[k] = ResidualCoefficients::t[k] * logRatio;
    }
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        change[k] = ResidualCoefficients::t[k] * logRatio - ResidualCoefficients::beta[k] * (step * (sum - 2.0 * ResidualCoefficients::gamma[k]));
    }
    const SeriesFit fit = fitOf(change, 0);
    const double E0Change =
        tt.E0 * expm1OfSmall(-(IdealCoefficients::u * step) / FluidConstants::Tc);
    const double logChange = -E0Change / (1.0 - tt.E0);
    if (!fit.small || !(std::fabs(logChange) <= smallRatio)) {
        return false;
    }
    carry(tt.factor, change, fit.tiny, 0);
    tt.T = T;
    tt.tau = tau;
    tt.logTau = tt.logTau + logRatio;
    tt.E0 = tt.E0 + E0Change;
    tt.logOneLessE0 = tt.logOneLessE0 + log1pOfSmall(logChange);
    fillSlopes(tt);
    fillIdeal(tt);
    return true;
}

// The terms carried to delta in place; false, and untouched, where they lie
// too far.
bool carried(DensityTerms& dt, double delta) {
    const double step = delta - dt.delta;  // exact, the two within a factor of 2
    const double ratio = step / dt.delta;
    if (!(std::fabs(ratio) <= nearEnough)) {
        return false;
    }
    const double sum = delta + dt.delta;
    // -delta^l changes by -step and -step sum; -eta (delta - epsilon)^2 by
    // -eta step (delta + delta0 - 2 epsilon).
    const std::array<double, 3> powerChange = {0.0, -step, -(step * sum)};
    std::array<double, ResidualCoefficients::rows> change{};
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        change[k] = -ResidualCoefficients::eta[k] * (step * (sum - 2.0 * ResidualCoefficients::epsilon[k]));
    }
    const SeriesFit powerFit = fitOf(powerChange, 1);
    const SeriesFit gaussianFit = fitOf(change, ResidualCoefficients::gaussBegin);
    if (!powerFit.small || !gaussianFit.small) {
        return false;
    }
    carry(dt.expOfMinusPower, powerChange, powerFit.tiny, 1);
    carry(dt.gaussian, change, gaussianFit.tiny, ResidualCoefficients::gaussBegin);
    dt.delta = delta;
    dt.logDelta = dt.logDelta + log1pOfSmall(ratio);
    return true;
}

// The rows' t as a count of quarters where it is a quarter-integer from 1/4
// to 9/4, else 0: tau^t is then a product of fourth roots, not an
// exponential. Known when compiling, so that each row's code is straight.
constexpr int quartersOf(double t) {
    const double quarters = 4.0 * t;
    const int whole = static_cast<int>(quarters);
    return whole == quarters && whole >= 1 && whole <= 9 ? whole : 0;
}

template <std::size_t k>
double powerRow(double logTau, double fourthRoot) {
    constexpr int quarters = quartersOf(ResidualCoefficients::t[k]);
    if constexpr (quarters > 0) {
        double power = fourthRoot;
        for (int i = 1; i < quarters; ++i) {
            power *= fourthRoot;
        }
        return power;
    } else {
        return elementary::exp(ResidualCoefficients::t[k] * logTau);
    }
}

template <std::size_t k>
double gaussianRow(double tau, double logTau) {
    constexpr std::size_t row = ResidualCoefficients::gaussBegin + k;
    const double shift = tau - ResidualCoefficients::gamma[row];
    return elementary::exp(ResidualCoefficients::t[row] * logTau - ResidualCoefficients::beta[row] * (shift * shift));
}

// Every row's factor in straight-line code: the exponentials, independent of
// one another, then overlap in the processor, with no test between them.
template <std::size_t... power, std::size_t... gaussian>
void fillFactors(TemperatureTerms& tt, std::index_sequence<power...> /*powerRows*/,
                 std::index_sequence<gaussian...> /*gaussianRows*/) {
    const double fourthRoot = std::sqrt(std::sqrt(tt.tau));
    ((tt.factor[power] = powerRow<power>(tt.logTau, fourthRoot)), ...);
    ((tt.factor[ResidualCoefficients::gaussBegin + gaussian] = gaussianRow<gaussian>(tt.tau, tt.logTau)), ...);
}

// Every member of terms already holding the constant slopes (a
// default-made TemperatureTerms or one formed before), in place: a solver's
// own terms formed anew are not built aside and copied.
void formTemperatureTerms(TemperatureTerms& tt, double T, bool everything = true) {
    tt.T = T;
    tt.tau = FluidConstants::Tc / T;
    const double tau = tt.tau;
    tt.logTau = elementary::log(tau);
    // One exponential per row, tau^t and the Gaussian's tau factor together;
    // a quarter-integer t of the other rows is a product of fourth roots.
    fillFactors(tt, std::make_index_sequence<ResidualCoefficients::gaussBegin>(),
                std::make_index_sequence<ResidualCoefficients::end - ResidualCoefficients::gaussBegin>());
    tt.E0 = elementary::exp(HelmholtzTerms::idealExponent(tau));
    if (everything) {
        fillSlopes(tt);
        tt.logOneLessE0 = elementary::log1p(-tt.E0);
        fillIdeal(tt);
        return;
    }
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        tt.first[k] = HelmholtzTerms::tauSlopesOfRow(k, tau).first;
        tt.second[k] = notANumber;
    }
    tt.logOneLessE0 = tt.alpha0LessLogDelta = tt.tau2Alpha0_tt = notANumber;
    tt.tauAlpha0_t = tau * HelmholtzTerms::ideal_t(tau, tt.E0);
}

// Every member, in place (the rows before gaussBegin keep their 0).
void formDensityTerms(DensityTerms& dt, double delta) {
    dt.delta = delta;
    dt.logDelta = elementary::log(delta);
    dt.expOfMinusPower = {0.0, elementary::exp(-delta), elementary::exp(-(delta * delta))};
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        const double shift = delta - ResidualCoefficients::epsilon[k];
        dt.gaussian[k] = elementary::exp(-ResidualCoefficients::eta[k] * (shift * shift));
    }
}

}  // namespace

TemperatureTerms temperatureTermsOf(double T) {
    TemperatureTerms tt;
    formTemperatureTerms(tt, T);
    return tt;
}

TemperatureTerms enthalpyTemperatureTermsOf(double T) {
    TemperatureTerms tt;
    formTemperatureTerms(tt, T, false);
    return tt;
}

TemperatureTerms temperatureTermsNear(const TemperatureTerms& near, double T) {
    TemperatureTerms tt = near;
    moveTemperatureTerms(tt, T);
    return tt;
}

void moveTemperatureTerms(TemperatureTerms& tt, double T) {
    if (!carried(tt, T)) {
        formTemperatureTerms(tt, T);
    }
}

DensityTerms densityTermsOf(double delta) {
    DensityTerms dt;
    formDensityTerms(dt, delta);
    return dt;
}

DensityTerms densityTermsNear(const DensityTerms& near, double delta) {
    DensityTerms dt = near;
    moveDensityTerms(dt, delta);
    return dt;
}

void moveDensityTerms(DensityTerms& dt, double delta) {
    if (!carried(dt, delta)) {
        formDensityTerms(dt, delta);
    }
}

ReducedHelmholtz reducedHelmholtzOf(const TemperatureTerms& tt, double delta) {
    return reducedHelmholtzOf(tt, densityTermsOf(delta));
}

namespace {

// Which of the residual sums an evaluation adds up; the others stay 0.
enum Sums : unsigned {
    valueSum = 1U,
    dSum = 2U,
    ddSum = 4U,
    tSum = 8U,
    ttSum = 16U,
    dtSum = 32U,
    allSums = 63U,
};

// The sums in `wanted`, each term added in the rows' order whatever the
// selection, so that every selection gives the full evaluation's doubles.
template <unsigned wanted>
[[gnu::always_inline]] inline ReducedHelmholtz residualSums(const TemperatureTerms& tt, const DensityTerms& dt) {
    ReducedHelmholtz r;
    const auto add = [&r, &tt](int k, double term, const HelmholtzTerms::FactorSlopes& density)
                         __attribute__((always_inline)) {
        const TermDerivatives row = termDerivativesOf(tt, k, term, density);
        if constexpr ((wanted & valueSum) != 0U) {
            r.alphaR += row.value;
        }
        if constexpr ((wanted & dSum) != 0U) {
            r.deltaAlphaR_d += row.d;
        }
        if constexpr ((wanted & ddSum) != 0U) {
            r.delta2AlphaR_dd += row.dd;
        }
        if constexpr ((wanted & tSum) != 0U) {
            r.tauAlphaR_t += row.t;
        }
        if constexpr ((wanted & ttSum) != 0U) {
            r.tau2AlphaR_tt += row.tt;
        }
        if constexpr ((wanted & dtSum) != 0U) {
            r.deltaTauAlphaR_dt += row.dt;
        }
    };
    forEachResidualTerm(tt, dt, add);
    return r;
}

}  // namespace

ReducedHelmholtz reducedHelmholtzOf(const TemperatureTerms& tt, const DensityTerms& dt) {
    ReducedHelmholtz r = residualSums<allSums>(tt, dt);
    r.alpha0 = dt.logDelta + tt.alpha0LessLogDelta;
    r.tauAlpha0_t = tt.tauAlpha0_t;
    r.tau2Alpha0_tt = tt.tau2Alpha0_tt;
    return r;
}

ReducedHelmholtz pressureDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt) {
    return residualSums<dSum | ddSum>(tt, dt);
}

ReducedHelmholtz enthalpyDerivativesOf(const TemperatureTerms& tt, const DensityTerms& dt) {
    ReducedHelmholtz r = residualSums<dSum | ddSum | tSum>(tt, dt);
    r.tauAlpha0_t = tt.tauAlpha0_t;
    return r;
}

}  // namespace korva
