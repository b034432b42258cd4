#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/isotherm_search.h"
#include "states/range.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

using FluidConstants::Mw;

// On an isotherm the entropy falls with density everywhere ((ds/drho)_T is
// -(dp/dT)_rho / rho^2), and through the two-phase region with the volume's
// lever, so the state is unique: vapour above the saturated vapour's entropy,
// the mixture between the saturated phases', liquid below.
State stateOfTS(double T, double s) {
    if (!bothFinite(T, s)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::temperatureInside(T)) {
        return stateWithout(Status::outsideRange);
    }
    const Isotherm iso = isothermOf(T);
    double lo = iso.rhoLowest;
    double hi = iso.rhoHighest;
    Phase side = Phase::supercritical;
    if (iso.crossesDome) {
        const Saturation& sat = iso.saturation;
        if (sat.status != Status::ok && sat.status != Status::extrapolated) {
            return stateWithout(Status::noSolution);
        }
        const double liquid = sat.liquid.s;
        const double vapour = sat.vapour.s;
        if (s == liquid || s == vapour) {
            return s == liquid ? sat.liquid : sat.vapour;
        }
        if (s > liquid && s < vapour) {
            return mixtureOf(sat, (s - liquid) / (vapour - liquid));
        }
        side = s > vapour ? Phase::vapour : Phase::liquid;
        (side == Phase::vapour ? hi : lo) = (side == Phase::vapour ? sat.vapour : sat.liquid).rho / Mw;
    }
    return stateOnIsotherm(iso, densityOfCaloric(iso.tt, s, Caloric::entropy, lo, hi), side);
}

}  // namespace korva
