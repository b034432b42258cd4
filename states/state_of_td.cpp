#include <cmath>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/near_critical.h"
#include "states/range.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {

// Further than this from the correlations' saturated densities (which differ
// from the equation's by at most 1.3e-3), a density lies on the same side of
// the equation's own; nearer, or close to Tc, the equilibrium is solved.
constexpr double correlationMargin = 5e-3;
constexpr double solveNearTc_K = 440.0;

}  // namespace

State stateOfTD(double T, double rhoMass) {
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
    // between the saturated ones is two-phase.
    if (belowCriticalPoint(T) > 0.0) {
        if (T < solveNearTc_K && rho > dLiqOfT(T) * (1.0 + correlationMargin)) {
            phase = Phase::liquid;
        } else if (T < solveNearTc_K && rho < dVapOfT(T) * (1.0 - correlationMargin)) {
            phase = Phase::vapour;
        } else {
            const Saturation sat = saturationOfT(T);
            if (sat.status != Status::ok && sat.status != Status::extrapolated) {
                return stateWithout(Status::noSolution);
            }
            if (rhoMass < sat.liquid.rho && rhoMass > sat.vapour.rho) {
                const double x = (1.0 / rhoMass - sat.liquid.v) / (sat.vapour.v - sat.liquid.v);
                return mixtureOf(sat, x);
            }
            if (T < Tc) {
                phase = rhoMass >= sat.liquid.rho ? Phase::liquid : Phase::vapour;
            }
        }
    }
    const TemperatureTerms tt = temperatureTermsOf(T);
    State s = singlePhaseState(tt, rho, phase, Status::ok);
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
