#pragma once

#include <cmath>
#include <limits>

#include "states/near_critical.h"
#include "states/state.h"

namespace korva {

// Where the equation of state is published as valid, and how far the engine
// goes beyond it (answered as extrapolated).
namespace EngineRange {
inline constexpr double Tmin_K = 165.0;
inline constexpr double TmaxPublished_K = 500.0;
inline constexpr double Tmax_K = 1000.0;
inline constexpr double pmax_kPa = 50000.0;
// Far below any physical need (the vapour pressure at 165 K is 2.3e-4 kPa),
// and far above the subnormal numbers, where a density loses its digits.
inline constexpr double pmin_kPa = 1e-20;
inline constexpr double rhoMaxPublished_molPerDm3 = 6.24;

inline bool temperatureInside(double T) { return T >= Tmin_K && T <= Tmax_K; }
inline bool pressureInside(double p) { return p >= pmin_kPa && p <= pmax_kPa; }

// The status of a state found at (T, p, rho in mol/dm3). A solved
// temperature may miss a limit it was given at by its last ulps.
inline Status statusOf(double T, double p, double rho) {
    constexpr double solvedSlack = 1e-12;
    if (!(T >= Tmin_K * (1.0 - solvedSlack) && T <= Tmax_K * (1.0 + solvedSlack) &&
          pressureInside(p) && rho > 0.0 && std::isfinite(1.0 / rho))) {
        return Status::outsideRange;
    }
    return T > TmaxPublished_K || rho > rhoMaxPublished_molPerDm3 ? Status::extrapolated
                                                                  : Status::ok;
}
}  // namespace EngineRange

// A state with no numbers, carrying why.
State stateWithout(Status status);

// A one-phase state whose pressure falls with density is no state: it lies
// on the unstable part of an isotherm. Above the equation's own critical
// temperature every isotherm rises, and a slope that does not is rounding
// (within about a nanokelvin of the critical point): the state stands, and
// what divides by that slope (cp, the compressibility, the expansivity,
// (d rho/d p)_T, all unbounded at the critical point) is NaN.
inline State stableOrNone(const State& s) {
    if (s.dRhoDp > 0.0) {
        return s;
    }
    if (!(belowCriticalPoint(s.T) <= 0.0)) {
        return stateWithout(Status::noSolution);
    }
    State unresolved = s;
    unresolved.cp = unresolved.compressibility = unresolved.expansivity = unresolved.dRhoDp =
        std::numeric_limits<double>::quiet_NaN();
    return unresolved;
}

inline bool bothFinite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

}  // namespace korva
