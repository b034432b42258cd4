#include <cmath>
#include <limits>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/density_on_branch.h"
#include "states/critical_coexistence.h"
#include "states/near_critical.h"
#include "states/range.h"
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

// The density (mol/dm3) in [lo, hi] where the isotherm reaches p, the
// pressure rising over the whole stretch: Newton's steps, or halving where a
// step would leave the bracket, which only narrows.
double densityBetween(const TemperatureTerms& tt, double p, double lo, double hi, double rho) {
    // Halving alone reaches a double's resolution in under 60 steps.
    for (int i = 0; i < 100; ++i) {
        const ReducedHelmholtz r = reducedHelmholtzOf(tt, rho / Dc);
        const double residual = SinglePhase::pressure(tt.T, rho, r) - p;
        if (residual == 0.0) {
            return rho;
        }
        (residual < 0.0 ? lo : hi) = rho;
        double next = rho - residual / SinglePhase::pressureSlopeRho(tt.T, r);
        if (!(next > lo && next < hi)) {
            next = 0.5 * (lo + hi);
        }
        if (std::fabs(next - rho) <= 1e-15 * rho || !(lo < next && next < hi)) {
            return next;
        }
        rho = next;
    }
    return rho;
}

// Within 12.5 mK below the equation's own critical point (and
// between Tc and it) the side of the state follows the equilibrium's vapour
// pressure, and the density lies beyond the saturated one on that side,
// where the isotherm rises all the way: no metastable or unstable root can
// be taken there. At the vapour pressure itself the state is the vapour.
double nearCriticalDensity(const TemperatureTerms& tt, double p, Phase& phase) {
    const Saturation sat = saturationOfT(tt.T);
    if (sat.status != Status::ok) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool liquid = p > sat.p;
    phase = tt.T >= Tc ? Phase::supercritical : liquid ? Phase::liquid : Phase::vapour;
    const double rhoL = sat.liquid.rho / Mw;
    const double rhoV = sat.vapour.rho / Mw;
    return liquid ? densityBetween(tt, p, rhoL, 5.0 * Dc, rhoL)
                  : densityBetween(tt, p, 0.0, rhoV, rhoV);
}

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
    Phase phase = Phase::none;
    const double belowCritical = belowCriticalPoint(T);
    if (belowCritical > 0.0 && belowCritical <= CriticalCoexistence::span_K) {
        rho = nearCriticalDensity(tt, p, phase);
    } else if (T >= Tc) {
        rho = solve(Branch::supercritical);
        phase = Phase::supercritical;
    } else {
        const bool tabulated = T <= VapourPressureTable::Tlast_K;
        estimate = tabulated ? vapourPressureEstimate(T) : psatOfT(T);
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
