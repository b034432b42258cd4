#include <cmath>

#include "states/isochore_search.h"
#include "states/range.h"
#include "states/state.h"

namespace korva {

namespace {

// What a closed volume's transient model knows: its density and one energy.
State stateOfDensityAnd(double rho, double value, OnIsochore given) {
    if (!bothFinite(rho, value)) {
        return stateWithout(Status::notFinite);
    }
    // A density so small that its volume overflows is no state either.
    if (!(rho > 0.0) || !std::isfinite(1.0 / rho)) {
        return stateWithout(Status::outsideRange);
    }
    return stateOnIsochore(rho, value, given, EngineRange::Tmin_K, EngineRange::Tmax_K, 0.0);
}

}  // namespace

State stateOfDU(double rho, double u) { return stateOfDensityAnd(rho, u, OnIsochore::internalEnergy); }
State stateOfDH(double rho, double h) { return stateOfDensityAnd(rho, h, OnIsochore::enthalpy); }
State stateOfDS(double rho, double s) { return stateOfDensityAnd(rho, s, OnIsochore::entropy); }

}  // namespace korva
