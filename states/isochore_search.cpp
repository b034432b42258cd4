#include "states/isochore_search.h"

#include <cmath>
#include <limits>

#include "states/pressure_slack.h"
#include "states/range.h"
#include "states/root_in_bracket.h"
#include "states/state_of_td.h"

namespace korva {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

bool hasNumbers(const State& s) { return s.status == Status::ok || s.status == Status::extrapolated; }

double valueOf(const State& s, OnIsochore given) {
    switch (given) {
        case OnIsochore::pressure: return s.p;
        case OnIsochore::internalEnergy: return s.u;
        case OnIsochore::enthalpy: return s.h;
        case OnIsochore::entropy: return s.s;
    }
    return notANumber;
}

// (d value/dT) at constant density in one phase; NaN in two, where the
// derivative properties are.
double slopeOf(const State& s, OnIsochore given) {
    const double pressureSlope = s.expansivity / s.compressibility;  // (dp/dT)_rho, kPa/K
    switch (given) {
        case OnIsochore::pressure: return pressureSlope;
        case OnIsochore::internalEnergy: return s.cv;
        case OnIsochore::enthalpy: return s.cv + s.v * pressureSlope;
        case OnIsochore::entropy: return s.cv / s.T;
    }
    return notANumber;
}

// The stable state at (T, rho), or at the top of the range the one-phase
// state a rounding above it.
State stableStateAt(double T, double rho, EquationTerms& near) {
    const State s = stateOfTD(T, rho, near);
    if (s.status != Status::outsideRange) {
        return s;
    }
    const State top = withinPressureSlack(singlePhaseOfTD(T, rho));
    return hasNumbers(top) ? top : s;
}

RootSample sampleAt(double T, double rho, double value, OnIsochore given, EquationTerms& near) {
    const State s = stableStateAt(T, rho, near);
    if (hasNumbers(s)) {
        return {valueOf(s, given) - value, slopeOf(s, given)};
    }
    // Where (T, rho) has no stable state (a one-phase state on a falling
    // isotherm), its one-phase values still rise with T and lie between the
    // stable states' on either side: they guide the steps (a root there is
    // no state, which the end judges).
    const State onePhase = singlePhaseOfTD(T, rho);
    if (s.status == Status::noSolution) {
        return {valueOf(onePhase, given) - value, slopeOf(onePhase, given)};
    }
    // Inside 165-1000 K only the pressure leaves the range, and it rises with T.
    return {onePhase.p > EngineRange::pmax_kPa ? infinity : -infinity, notANumber};
}

}  // namespace

State stateOnIsochore(double rho, double value, OnIsochore given, double Tlo, double Thi,
                      double Tstart) {
    // The samples' equation terms, carried from one to the next where they lie
    // within 1e-5 (the last steps, the state itself, its neighbours).
    EquationTerms near;
    const RootSample low = sampleAt(Tlo, rho, value, given, near);
    const RootSample high = sampleAt(Thi, rho, value, given, near);
    if (low.value == 0.0 || high.value == 0.0) {
        return stableStateAt(low.value == 0.0 ? Tlo : Thi, rho, near);
    }
    if (!(low.value < 0.0 && high.value > 0.0)) {
        return stateWithout(Status::outsideRange);
    }
    if (!(Tstart > Tlo && Tstart < Thi) && std::isfinite(low.value) && std::isfinite(high.value)) {
        Tstart = Tlo + (Thi - Tlo) * low.value / (low.value - high.value);
    }
    const double T = rootInBracket(
        [&](double t) { return sampleAt(t, rho, value, given, near); }, Tlo, Thi, true, Tstart, false);
    const State s = stableStateAt(T, rho, near);
    if (!hasNumbers(s)) {
        return stateWithout(s.status == Status::outsideRange ? s.status : Status::noSolution);
    }
    // The bracket may also have closed on a jump: at the edge of the range's
    // pressures, or of the unstable sliver, where no stable state has the
    // value. A root misses by what a rounding of T (or of the value's own
    // terms, for a liquid's pressure) makes; at the kink where the isochore
    // leaves the two-phase region, its neighbours lie on either side; within
    // a few mK of Tc, where the mixture's values carry the equilibrium's
    // rounding noise (some 1e-11 of s at 0.1 mK), neighbours a little
    // further out.
    const double miss = std::fabs(valueOf(s, given) - value);
    const double scale = std::fabs(value) + (given == OnIsochore::pressure  ? 0.0
                                             : given == OnIsochore::entropy ? 1.0
                                                                            : std::fabs(s.T * s.s));
    const auto rootBetween = [&](double below, double above) {
        const double a = sampleAt(below, rho, value, given, near).value;
        const double b = sampleAt(above, rho, value, given, near).value;
        return std::isfinite(a) && std::isfinite(b) && a <= 0.0 && b >= 0.0;
    };
    if (!(miss <= 1e-13 * scale || miss <= 1e-13 * T * std::fabs(slopeOf(s, given)) ||
          rootBetween(T * (1.0 - 1e-12), T * (1.0 + 1e-12)) ||
          rootBetween(T * (1.0 - 1e-9), T * (1.0 + 1e-9)))) {
        const bool atTheTop = s.p >= EngineRange::pmax_kPa * (1.0 - 1e-9);
        return stateWithout(atTheTop ? Status::outsideRange : Status::noSolution);
    }
    return s;
}

}  // namespace korva
