#include "transport/transport.h"

#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "transport/surface_tension.h"
#include "transport/thermal_conductivity.h"
#include "transport/viscosity.h"

namespace korva {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

bool hasNumbers(Status status) { return status == Status::ok || status == Status::extrapolated; }

// x is 0 or 1 on either saturation line, between them inside the two-phase
// region, and NaN in a single phase.
bool isSaturated(const State& state) { return state.x == 0.0 || state.x == 1.0; }

bool isInsideTwoPhase(const State& state) { return state.x > 0.0 && state.x < 1.0; }

}  // namespace

Transport transportOf(const State& state) {
    if (!hasNumbers(state.status)) {
        return {nan, nan, nan, nan, nan, nan};
    }
    // A solved saturation temperature may lie below 165 K by its last ulps
    // (the saturation from the vapour pressure at 165 K does), and the state
    // is still answered: its surface tension is the fit's at 165 K.
    const double sigma = isSaturated(state) || isInsideTwoPhase(state)
                             ? surfaceTensionOfT(std::fmax(state.T, FluidConstants::Ttp))
                             : nan;
    if (isInsideTwoPhase(state)) {
        return {nan, nan, sigma, nan, nan, nan};
    }
    const double eta = viscosityOfTD(state.T, state.rho);
    const double lambda = thermalConductivityOf(
        thermalConductivityPartsOf(state.T, state.rho, equationOfStateInputsOf(state), eta));
    const double cp = state.cp * 1000.0;  // J/(kg K)
    return {eta, lambda, sigma, cp * eta / lambda, eta / state.rho, lambda / (state.rho * cp)};
}

}  // namespace korva
