#include <cmath>

#include "fluid/constants.h"
#include "states/near_critical.h"
#include "states/range.h"
#include "states/saturation_line.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/state_of_td.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

State stateOfTD(double T, double rhoMass) {
    EquationTerms none;
    return stateOfTD(T, rhoMass, none);
}

State stateOfTD(double T, double rhoMass, EquationTerms& near) {
    if (!bothFinite(T, rhoMass)) {
        return stateWithout(Status::notFinite);
    }
    // A density so small that its volume overflows is no state either.
    if (!EngineRange::temperatureInside(T) || !(rhoMass > 0.0) || !std::isfinite(1.0 / rhoMass)) {
        return stateWithout(Status::outsideRange);
    }
    const double rho = rhoMass / Mw;
    Phase phase = Phase::supercritical;
    // Up to the equation's own critical point, a little above Tc, a density
    // between the saturated ones is two-phase: those of the series, at which
    // saturationOfT evaluates its phases, so that a density beyond them is
    // one phase without the equilibrium's two evaluations.
    if (belowCriticalPoint(T) > 0.0) {
        const Coexistence line = coexistenceOfT(T);
        const double liquidRho = line.rhoL * Mw;
        const double vapourRho = line.rhoV * Mw;
        if (rhoMass < liquidRho && rhoMass > vapourRho) {
            const Saturation sat = saturationOfT(T);
            if (sat.status != Status::ok && sat.status != Status::extrapolated) {
                return stateWithout(Status::noSolution);
            }
            const double x = (1.0 / rhoMass - sat.liquid.v) / (sat.vapour.v - sat.liquid.v);
            return mixtureOf(sat, x);
        }
        if (T < Tc) {
            phase = rhoMass >= liquidRho ? Phase::liquid : Phase::vapour;
        }
    }
    near.moveTo(T, rho / Dc);
    State s = singlePhaseState(near.t, near.d, rho, phase, Status::ok);
    s.status = EngineRange::statusOf(T, s.p, rho);
    return s.status == Status::outsideRange ? stateWithout(s.status) : stableOrNone(s);
}

State stateOfTV(double T, double v) {
    if (!bothFinite(T, v)) {
        return stateWithout(Status::notFinite);
    }
    // A volume so small that its density overflows is no state either.
    if (!(v > 0.0) || !std::isfinite(1.0 / v)) {
        return stateWithout(Status::outsideRange);
    }
    return stateOfTD(T, 1.0 / v);
}

}  // namespace korva
