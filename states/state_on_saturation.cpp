#include <cmath>

#include "states/range.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

namespace {

State onSaturation(const Saturation& sat, double x) {
    if (sat.status != Status::ok && sat.status != Status::extrapolated) {
        return stateWithout(sat.status);
    }
    return mixtureOf(sat, x);
}

bool fractionInside(double x) { return x >= 0.0 && x <= 1.0; }

}  // namespace

State stateOfTX(double T, double x) {
    if (!bothFinite(T, x)) {
        return stateWithout(Status::notFinite);
    }
    if (!fractionInside(x)) {
        return stateWithout(Status::outsideRange);
    }
    return onSaturation(saturationOfT(T), x);
}

State stateOfPX(double p, double x) {
    if (!bothFinite(p, x)) {
        return stateWithout(Status::notFinite);
    }
    if (!fractionInside(x)) {
        return stateWithout(Status::outsideRange);
    }
    return onSaturation(saturationOfP(p), x);
}

}  // namespace korva
