#pragma once

#include "fluid/constants.h"
#include "states/range.h"
#include "states/single_phase.h"
#include "states/state.h"

namespace korva {

// A one-phase state a solver found, with its status from the range. Its
// pressure, computed from the solved T and density, may pass the highest
// pressure it was solved at (a state given at exactly 50 MPa) by its last
// ulps: that is the highest pressure, as a solved T may miss its limit.
inline State withinPressureSlack(State s) {
    constexpr double solvedSlack = 1e-12;
    const bool atTheTop =
        s.p > EngineRange::pmax_kPa && s.p <= EngineRange::pmax_kPa * (1.0 + solvedSlack);
    if (atTheTop) {
        holdPressure(s, EngineRange::pmax_kPa);
    }
    s.status = EngineRange::statusOf(s.T, s.p, s.rho / FluidConstants::Mw);
    return s.status == Status::outsideRange ? stateWithout(s.status) : stableOrNone(s);
}

}  // namespace korva
