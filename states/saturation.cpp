#include <cmath>
#include <limits>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/newton_stop.h"
#include "states/critical_coexistence.h"
#include "states/critical_point.h"
#include "states/near_critical.h"
#include "states/range.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {

constexpr int maxIterations = 50;
// Saturation ends at the equation's own critical point, not at the
// published Tc; nearer it than this the series of critical_coexistence.h
// answer.
constexpr double criticalT_K = EquationCriticalPoint::T_K;
constexpr double criticalRho = EquationCriticalPoint::rho_kgPerM3 / Mw;
constexpr double nearCritical_K = criticalT_K - CriticalCoexistence::span_K;

Saturation saturationWithout(Status status) {
    Saturation s;
    s.status = status;
    s.T = s.p = s.latentHeat = std::numeric_limits<double>::quiet_NaN();
    s.liquid = s.vapour = stateWithout(status);
    return s;
}

// Both saturated phases at T from converged molar densities. The pressure is
// the vapour's: the liquid's is a small difference of large terms at low T.
Saturation saturationAt(const TemperatureTerms& tt, double rhoL, double rhoV) {
    Saturation s;
    s.T = tt.T;
    s.status = Status::ok;  // below Tc, inside the published range
    s.liquid = singlePhaseState(tt, rhoL, Phase::liquid, s.status);
    s.vapour = singlePhaseState(tt, rhoV, Phase::vapour, s.status);
    s.p = s.vapour.p;
    holdPressure(s.liquid, s.p);
    s.liquid.x = 0.0;
    s.vapour.x = 1.0;
    s.latentHeat = s.vapour.h - s.liquid.h;
    return s;
}

// The two phases lie on either side of the equation's critical density; a
// Newton iteration that ends elsewhere has found two copies of one state.
bool distinctPhases(double rhoL, double rhoV) {
    return rhoV > 0.0 && rhoV < criticalRho && rhoL > criticalRho && std::isfinite(rhoL);
}

// Equal pressure and Gibbs energy at tt: Newton steps in both densities from
// the given ones.
bool equilibriumAtT(const TemperatureTerms& tt, double& rhoL, double& rhoV) {
    double dL = rhoL / Dc;
    double dV = rhoV / Dc;
    NewtonStop stop;
    for (int i = 0; i < maxIterations; ++i) {
        const ReducedHelmholtz L = reducedHelmholtzOf(tt, dL);
        const ReducedHelmholtz V = reducedHelmholtzOf(tt, dV);
        // Pressure over R T Dc, and its delta slopes.
        const double F1 = dL * (1.0 + L.deltaAlphaR_d) - dV * (1.0 + V.deltaAlphaR_d);
        const double F2 =
            SinglePhase::reducedGibbsLessIdeal(dL, L) - SinglePhase::reducedGibbsLessIdeal(dV, V);
        const double YL = SinglePhase::slopeFactor(L);
        const double YV = SinglePhase::slopeFactor(V);
        // J = [[YL, -YV], [YL/dL, -YV/dV]].
        const double det = YL * YV * (1.0 / dL - 1.0 / dV);
        const double sL = ((-F1) * (-YV / dV) - (-YV) * (-F2)) / det;
        const double sV = (YL * (-F2) - (YL / dL) * (-F1)) / det;
        if (!std::isfinite(sL) || !std::isfinite(sV)) {
            return false;
        }
        // Keep the phases apart and positive.
        double scale = 1.0;
        while ((dV + scale * sV <= 0.0 || dL + scale * sL <= dV + scale * sV) && scale > 1e-3) {
            scale *= 0.5;
        }
        dL += scale * sL;
        dV += scale * sV;
        if (stop.after(std::fmax(std::fabs(sL / dL), std::fabs(sV / dV)))) {
            rhoL = dL * Dc;
            rhoV = dV * Dc;
            return distinctPhases(rhoL, rhoV);
        }
    }
    return false;
}

// Equal pressures, both p, and equal Gibbs energy: Newton steps in (T, both
// densities). The liquid's pressure equation fixes only its stiff density, so
// the liquid's rounding at low T does not reach T.
bool equilibriumAtP(double p, double& T, double& rhoL, double& rhoV) {
    const double dRT = Dc * Rgas;
    double dL = rhoL / Dc;
    double dV = rhoV / Dc;
    NewtonStop stop;
    for (int i = 0; i < maxIterations; ++i) {
        const TemperatureTerms tt = temperatureTermsOf(T);
        const ReducedHelmholtz L = reducedHelmholtzOf(tt, dL);
        const ReducedHelmholtz V = reducedHelmholtzOf(tt, dV);
        const double E1 = dRT * T * dV * (1.0 + V.deltaAlphaR_d) - p;
        const double E2 = dRT * T * dL * (1.0 + L.deltaAlphaR_d) - p;
        const double E3 =
            SinglePhase::reducedGibbsLessIdeal(dL, L) - SinglePhase::reducedGibbsLessIdeal(dV, V);
        const double aV = dRT * dV * SinglePhase::temperatureFactor(V);
        const double bV = dRT * T * SinglePhase::slopeFactor(V);
        const double aL = dRT * dL * SinglePhase::temperatureFactor(L);
        const double bL = dRT * T * SinglePhase::slopeFactor(L);
        const double cT =
            -((L.tauAlphaR_t + L.deltaTauAlphaR_dt) - (V.tauAlphaR_t + V.deltaTauAlphaR_dt)) / T;
        const double cL = SinglePhase::slopeFactor(L) / dL;
        const double cV = -SinglePhase::slopeFactor(V) / dV;
        const double sT = (-E3 + cL * E2 / bL + cV * E1 / bV) / (cT - cL * aL / bL - cV * aV / bV);
        const double sL = (-E2 - aL * sT) / bL;
        const double sV = (-E1 - aV * sT) / bV;
        if (!std::isfinite(sT) || !std::isfinite(sL) || !std::isfinite(sV)) {
            return false;
        }
        double scale = 1.0;
        while ((dV + scale * sV <= 0.0 || dL + scale * sL <= dV + scale * sV ||
                T + scale * sT >= criticalT_K) &&
               scale > 1e-3) {
            scale *= 0.5;
        }
        T += scale * sT;
        dL += scale * sL;
        dV += scale * sV;
        if (stop.after(
                std::fmax(std::fabs(sT / T), std::fmax(std::fabs(sL / dL), std::fabs(sV / dV))))) {
            rhoL = dL * Dc;
            rhoV = dV * Dc;
            return distinctPhases(rhoL, rhoV);
        }
    }
    return false;
}

// Where the equilibrium's Newton steps start at T: the correlations'
// densities.
void startingDensities(double T, double& rhoL, double& rhoV) {
    rhoL = dLiqOfT(T);
    rhoV = dVapOfT(T);
}

}  // namespace

Saturation saturationOfP(double p) {
    if (!std::isfinite(p)) {
        return saturationWithout(Status::notFinite);
    }
    // The equation's own critical pressure lies a little above Pc.
    if (!(p >= Ptp && p < EquationCriticalPoint::p_kPa)) {
        return saturationWithout(Status::outsideRange);
    }
    double T = nearCriticalSaturationTemperature(p);
    double rhoL, rhoV;
    if (coexistingDensities(T, rhoL, rhoV)) {
        Saturation s = saturationAt(temperatureTermsOf(T), rhoL, rhoV);
        s.p = p;
        holdPressure(s.liquid, p);
        holdPressure(s.vapour, p);
        return s;
    }
    T = std::fmin(correlationTsatOfP(p), nearCritical_K);
    startingDensities(T, rhoL, rhoV);
    if (!equilibriumAtP(p, T, rhoL, rhoV)) {
        return saturationWithout(p < Pc ? Status::noSolution : Status::outsideRange);
    }
    // The correlation's triple-point pressure lies 3.6e-7 below the
    // equation's vapour pressure at 165 K: a few microkelvin below the range.
    if (!(T >= EngineRange::Tmin_K * (1.0 - 1e-12) && belowCriticalPoint(T) > 0.0)) {
        return saturationWithout(Status::outsideRange);
    }
    Saturation s = saturationAt(temperatureTermsOf(T), rhoL, rhoV);
    s.p = p;
    holdPressure(s.liquid, p);
    holdPressure(s.vapour, p);
    return s;
}

Saturation saturationOfT(double T) {
    if (!std::isfinite(T)) {
        return saturationWithout(Status::notFinite);
    }
    if (!(T >= EngineRange::Tmin_K && belowCriticalPoint(T) > 0.0)) {
        return saturationWithout(Status::outsideRange);
    }
    const TemperatureTerms tt = temperatureTermsOf(T);
    double rhoL, rhoV;
    if (coexistingDensities(T, rhoL, rhoV)) {
        return saturationAt(tt, rhoL, rhoV);
    }
    startingDensities(T, rhoL, rhoV);
    if (!equilibriumAtT(tt, rhoL, rhoV)) {
        return saturationWithout(Status::noSolution);
    }
    return saturationAt(tt, rhoL, rhoV);
}

}  // namespace korva
