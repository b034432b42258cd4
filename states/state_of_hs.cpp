#include <cmath>
#include <limits>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/newton_stop.h"
#include "states/pressure_flash.h"
#include "states/critical_point.h"
#include "states/range.h"
#include "states/root_in_bracket.h"
#include "states/saturation_line.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {

constexpr int maxIterations = 80;
constexpr double lowestPressure_kPa = 1e-7;

// Where the isentrope s meets 165 K, the cold end of the range: on the
// saturation line there, or on the isotherm at the density whose entropy is s
// (Newton steps in ln rho, (ds/d ln rho)_T = -R X). NaN if it has none.
State coldEndOf(double s) {
    const Saturation sat = saturationOfT(EngineRange::Tmin_K);
    if (sat.status != Status::ok) {
        return stateWithout(Status::noSolution);
    }
    if (s >= sat.liquid.s && s <= sat.vapour.s) {
        return mixtureOf(sat, (s - sat.liquid.s) / (sat.vapour.s - sat.liquid.s));
    }
    const TemperatureTerms tt = temperatureTermsOf(EngineRange::Tmin_K);
    const bool liquid = s < sat.liquid.s;
    double rho = (liquid ? sat.liquid.rho : sat.vapour.rho) / Mw;
    NewtonStop stop;
    for (int i = 0; i < 60; ++i) {
        const ReducedHelmholtz r = reducedHelmholtzOf(tt, rho / Dc);
        const double slope = -(Rgas / Mw) * SinglePhase::temperatureFactor(r);
        const double step = -(SinglePhase::entropy(r) - s) / slope;
        if (!std::isfinite(step) || !(slope < 0.0)) {
            break;
        }
        rho *= elementary::exp(std::fmax(std::fmin(step, 1.0), -1.0));
        if (stop.after(std::fabs(step))) {
            return singlePhaseState(tt, rho, liquid ? Phase::liquid : Phase::vapour, Status::ok);
        }
    }
    return stateWithout(Status::noSolution);
}

// Inside the dome h - T s is both phases' Gibbs energy g(T) = h'(T) - T s'(T),
// so the mixture of (h, s) lies where G(T) = h - T s - h'(T) + T s'(T)
// vanishes, at x = (s - s')/(s'' - s'). G falls with T wherever s > s'(T)
// (dG/dT = -(s - s') - v' dp/dT along the line): from 165 K up to where s'
// reaches s, or to the critical point, its root is unique, and the
// saturation line's series find it without evaluating the equation. A state
// with none there, or within 1e-9 in x of a saturated phase, is left to the
// search along the isentrope.
State twoPhaseOfHS(double h, double s) {
    constexpr double Tlo = EngineRange::Tmin_K;
    constexpr double Tcrit = EquationCriticalPoint::T_K;
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double edge = 1e-9;
    const State none = stateWithout(Status::noSolution);
    if (!(s > saturationPointOfT(Tlo).sL)) {
        return none;
    }
    double Thi = Tcrit;
    if (saturationPointOfT(Tcrit).sL > s) {
        Thi = rootInBracket(
            [s](double T) { return RootSample{saturationPointOfT(T).sL - s, notANumber}; }, Tlo,
            Tcrit, true, 0.5 * (Tlo + Tcrit), false);
    }
    const auto gibbsGap = [h, s](double T) {
        const SaturationPoint line = saturationPointOfT(T);
        return h - T * s - line.hL + T * line.sL;
    };
    if (!(gibbsGap(Tlo) > 0.0 && gibbsGap(Thi) < 0.0)) {
        return none;
    }
    const double T = rootInBracket(
        [&gibbsGap](double T) { return RootSample{gibbsGap(T), notANumber}; }, Tlo, Thi, false,
        0.5 * (Tlo + Thi), false);
    if (!(T >= Tlo && T <= Thi)) {
        return none;
    }
    const SaturationPoint line = saturationPointOfT(T);
    const double x = (s - line.sL) / (line.sV - line.sL);
    if (!(x >= edge && x <= 1.0 - edge)) {
        return none;
    }
    return mixtureOf(line, x);
}

}  // namespace

// On an isentrope the enthalpy rises with pressure ((dh/dp)_s = v), so the
// pressure is bracketed in ln p and found by Newton steps (d h/d ln p = p v)
// or halving, each trial an (p, s) state.
State stateOfHS(double h, double s) {
    if (!bothFinite(h, s)) {
        return stateWithout(Status::notFinite);
    }
    const State mixture = twoPhaseOfHS(h, s);
    if (mixture.status == Status::ok) {
        return mixture;
    }
    // Nothing on this isentrope within the range reaches h if the highest
    // pressure does not, and nothing is warm enough if it is colder than the
    // range there (T falls with p along an isentrope).
    const State top = pressureFlash(EngineRange::pmax_kPa, s, Caloric::entropy);
    if (!(top.h >= h) || !(top.T >= EngineRange::Tmin_K)) {
        return stateWithout(Status::outsideRange);
    }
    // Nor is anything cold enough if the lowest pressure is too hot already;
    // where the isentrope is colder than the range there, its cold end is
    // the lowest pressure to look at.
    double lowest = lowestPressure_kPa;
    State bottom = pressureFlash(lowest, s, Caloric::entropy);
    if (!(bottom.T >= EngineRange::Tmin_K)) {
        bottom = coldEndOf(s);
        lowest = bottom.p;
        if (!(lowest < EngineRange::pmax_kPa)) {
            return stateWithout(Status::outsideRange);
        }
    }
    if (bottom.T > EngineRange::Tmax_K || bottom.h > h) {
        return stateWithout(Status::outsideRange);
    }
    double lo = elementary::log(lowest);
    double hi = elementary::log(EngineRange::pmax_kPa);
    const double middle = 0.5 * (lo + hi);
    // The enthalpy is nearly linear in ln p on a vapour's isentrope: start
    // where the two ends' line reaches h.
    double lnP = std::isnan(bottom.h) ? elementary::log(100.0)
                                      : lo + (hi - lo) * (h - bottom.h) / (top.h - bottom.h);
    // The trial nearest h is the answer where h's own rounding stops the
    // steps: in a liquid h hardly moves with p, and its last ulps leave p
    // uncertain.
    State best = stateWithout(Status::outsideRange);
    double bestMiss = std::numeric_limits<double>::infinity();
    NewtonStop stop;
    bool last = false;  // the steps have converged: this trial is the answer
    for (int i = 0; i < maxIterations; ++i) {
        const double p = elementary::exp(lnP);
        // Each trial starts from the last one near it.
        const State trial =
            pressureFlash(p, s, Caloric::entropy, std::isnan(best.T) ? &top : &best);
        if (last && !std::isnan(trial.h)) {
            best = trial;
            bestMiss = std::fabs(trial.h - h);
            break;
        }
        double next;
        if (std::isnan(trial.h)) {
            // No state at this pressure: the isentrope leaves the equation's
            // reach below (too cold) or above (too hot) it.
            (lnP < middle ? lo : hi) = lnP;
            next = 0.5 * (lo + hi);
            stop = NewtonStop();
        } else {
            const double f = trial.h - h;
            if (std::fabs(f) < bestMiss) {
                best = trial;
                bestMiss = std::fabs(f);
            }
            if (f == 0.0) {
                break;
            }
            (f < 0.0 ? lo : hi) = lnP;
            next = lnP - f / (p * trial.v);
            if (!(next > lo && next < hi)) {
                next = 0.5 * (lo + hi);
                stop = NewtonStop();
            } else {
                last = stop.after(std::fabs(next - lnP));
            }
        }
        // No double left between the ends, or a step too small to move.
        if (next == lnP || !(std::nextafter(lo, hi) < hi)) {
            break;
        }
        lnP = next;
    }
    // Only a trial that came close counts: the bracket may also have closed
    // on the edge of the range.
    const double scale = std::fabs(h) + std::fabs(best.T * best.s);
    if (!(bestMiss <= 1e-9 * scale)) {
        return stateWithout(Status::outsideRange);
    }
    const Status status = EngineRange::statusOf(best.T, best.p, best.rho / Mw);
    if (status == Status::outsideRange) {
        return stateWithout(status);
    }
    best.status = status;
    return best;
}

}  // namespace korva
