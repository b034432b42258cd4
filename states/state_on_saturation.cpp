/*
 * Answers states given temperature or pressure together with a vapour fraction x, all on the
 * saturation line. Non-finite inputs and any x outside [0, 1] are turned away first. An x of
 * exactly 0 or 1 takes the solved phase equilibrium, so the saturated phase comes with all its
 * properties. A fraction strictly inside takes the line's series point, whose mixture needs only
 * densities, enthalpies and entropies.
 */
#include <cmath>

#include "states/range.h"
#include "states/saturation_line.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

namespace {

State onSaturation(const Saturation& sat, double x) {
    // A saturation without numbers passes its own status on, not a fixed one.
    if (sat.status != Status::ok && sat.status != Status::extrapolated) {
        return stateWithout(sat.status);
    }
    return mixtureOf(sat, x);
}

// Strictly between the saturated phases the mixture needs neither phase's
// other properties: the series alone give it.
State onSaturation(const CheckedSaturationPoint& line, double x) {
    return line.status == Status::ok ? mixtureOf(line.point, x) : stateWithout(line.status);
}

bool saturatedPhase(double x) { return x == 0.0 || x == 1.0; }

bool fractionInside(double x) { return x >= 0.0 && x <= 1.0; }

}  // namespace

State stateOfTX(double T, double x) {
    if (!bothFinite(T, x)) {
        return stateWithout(Status::notFinite);
    }
    if (!fractionInside(x)) {
        return stateWithout(Status::outsideRange);
    }
    return saturatedPhase(x) ? onSaturation(saturationOfT(T), x)
                             : onSaturation(checkedSaturationPointOfT(T), x);
}

State stateOfPX(double p, double x) {
    if (!bothFinite(p, x)) {
        return stateWithout(Status::notFinite);
    }
    if (!fractionInside(x)) {
        return stateWithout(Status::outsideRange);
    }
    return saturatedPhase(x) ? onSaturation(saturationOfP(p), x)
                             : onSaturation(checkedSaturationPointOfP(p), x);
}

}  // namespace korva
