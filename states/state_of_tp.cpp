#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/density_on_branch.h"
#include "states/range.h"
#include "states/saturation_correlations.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/vapour_pressure.h"

namespace korva {

using namespace FluidConstants;

namespace {

// Further from the correlation's vapour pressure than this, the equation's
// own lies on the same side: the two differ by at most 2.3e-4. Used above
// the table of their ratio.
constexpr double correlationMargin = 1e-3;

}  // namespace

// The phase follows the equation's own vapour pressure, estimated from the
// correlation and a table of their ratio. Within the estimate's margin both
// phases are solved and the one of lower Gibbs energy is the state, which is
// the same test without solving the equilibrium; a tie is vapour, as in the
// correlation-based functions.
State stateOfTP(double T, double p) {
    if (!bothFinite(T, p)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::temperatureInside(T) || !EngineRange::pressureInside(p)) {
        return stateWithout(Status::outsideRange);
    }
    const TemperatureTerms tt = temperatureTermsOf(T);
    double estimate = std::numeric_limits<double>::quiet_NaN();
    const auto solve = [&tt, p, &estimate](Branch branch) {
        return densityOnBranch(tt, p, branch, startingDensity(tt, p, branch, estimate));
    };
    double rho;
    Phase phase;
    if (T >= Tc) {
        rho = solve(Branch::supercritical);
        phase = Phase::supercritical;
    } else {
        const bool tabulated = T <= VapourPressureTable::Tlast_K;
        estimate = tabulated ? vapourPressureEstimate(T) : engine::psatOfT(T);
        const double margin = tabulated ? VapourPressureTable::estimateMargin : correlationMargin;
        if (p > estimate * (1.0 + margin)) {
            rho = solve(Branch::liquid);
            phase = Phase::liquid;
        } else if (p < estimate * (1.0 - margin)) {
            rho = solve(Branch::vapour);
            phase = Phase::vapour;
        } else {
            const double liquid = solve(Branch::liquid);
            const double vapour = solve(Branch::vapour);
            const auto gibbs = [&tt](double rho) {
                return SinglePhase::reducedGibbsLessIdeal(rho / Dc,
                                                          reducedHelmholtzOf(tt, rho / Dc));
            };
            const bool liquidStable =
                std::isnan(vapour) || (!std::isnan(liquid) && gibbs(liquid) < gibbs(vapour));
            rho = liquidStable ? liquid : vapour;
            phase = liquidStable ? Phase::liquid : Phase::vapour;
        }
    }
    if (std::isnan(rho)) {
        return stateWithout(Status::noSolution);
    }
    const Status status = EngineRange::statusOf(T, p, rho);
    if (status == Status::outsideRange) {
        return stateWithout(status);
    }
    State s = singlePhaseState(tt, rho, phase, status);
    holdPressure(s, p);
    return stableOrNone(s);
}

}  // namespace korva
