#include <cmath>

#include "states/critical_point.h"
#include "states/isochore_search.h"
#include "states/range.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

// Below the equation's critical pressure the phase equilibrium at p decides: between
// its densities the state is their mixture, denser the liquid below its
// temperature, lighter the vapour above it. Elsewhere the isochore is
// searched over the whole range.
State stateOfPD(double p, double rho) {
    if (!bothFinite(p, rho)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::pressureInside(p) || !(rho > 0.0) || !std::isfinite(1.0 / rho)) {
        return stateWithout(Status::outsideRange);
    }
    double Tlo = EngineRange::Tmin_K;
    double Thi = EngineRange::Tmax_K;
    if (p < EquationCriticalPoint::p_kPa) {
        const Saturation sat = saturationOfP(p);
        if (sat.status == Status::ok || sat.status == Status::extrapolated) {
            if (rho < sat.liquid.rho && rho > sat.vapour.rho) {
                return mixtureOf(sat, (1.0 / rho - sat.liquid.v) / (sat.vapour.v - sat.liquid.v));
            }
            // The end at the saturated state gives way by a rounding, or a
            // density within rounding of a saturated phase's could miss it.
            const double give = 1.0 + 1e-12;
            if (rho >= sat.liquid.rho) {
                Thi = sat.T * give;
            } else {
                Tlo = sat.T / give;
            }
        }
    }
    State s = stateOnIsochore(rho, p, OnIsochore::pressure, Tlo, Thi, 0.0);
    if (s.phase != Phase::twoPhase && (s.status == Status::ok || s.status == Status::extrapolated)) {
        holdPressure(s, p);
    }
    return s;
}

}  // namespace korva
