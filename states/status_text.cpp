/*
 * Turns statuses and phases into fixed text, and builds the empty state that each failed lookup
 * returns.
 */
#include <limits>

#include "states/range.h"
#include "states/state.h"

namespace korva {

const char* statusText(Status status) {
    switch (status) {
        case Status::ok: return "ok";
        case Status::extrapolated:
            return "extrapolated: beyond the equation's published range (above 500 K or denser "
                   "than 6.24 mol/dm3)";
        case Status::notFinite: return "an input is not a finite number";
        case Status::outsideRange:
            return "outside the range of the equation (165-1000 K, 1e-20 kPa to 50 MPa, "
                   "vapour fraction 0-1)";
        case Status::noSolution: return "no state of the equation has these inputs";
    }
    // Reached only for a value outside the enumeration's named cases, since each named case
    // returns above.
    return "unknown status";
}

const char* phaseText(Phase phase) {
    switch (phase) {
        case Phase::none: return "none";
        case Phase::liquid: return "liquid";
        case Phase::vapour: return "vapour";
        case Phase::supercritical: return "supercritical";
        case Phase::twoPhase: return "two-phase";
    }
    return "unknown phase";
}

State stateWithout(Status status) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    State s;
    s.status = status;
    s.phase = Phase::none;
    // Every numeric property starts as NaN. mixtureOf starts from this state and overwrites only
    // the lever rule's properties, so a mixture's Z and derivative properties stay NaN.
    s.T = s.p = s.rho = s.v = s.h = s.s = s.u = s.g = nan;
    s.cp = s.cv = s.w = s.Z = s.x = nan;
    s.jouleThomson = s.isentropicExponent = s.compressibility = s.expansivity = s.dRhoDp = nan;
    return s;
}

}  // namespace korva
