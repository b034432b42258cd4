#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/density_on_branch.h"
#include "states/flash_start.h"
#include "states/near_critical.h"
#include "states/range.h"
#include "states/saturation_line.h"
#include "states/single_phase.h"
#include "states/state.h"

namespace korva {

using namespace FluidConstants;

namespace {

// How far the vapour pressure of the series may lie from the equation's:
// their 2 ulp, and the rounding of the products below.
constexpr double seriesMargin = 8.0 * std::numeric_limits<double>::epsilon();

// The density (mol/dm3) in [lo, hi] where the isotherm reaches p, the
// pressure rising over the whole stretch: Newton's steps, or halving where a
// step would leave the bracket, which only narrows.
double densityBetween(const TemperatureTerms& tt, double p, double lo, double hi, double rho) {
    // Halving alone reaches a double's resolution in under 60 steps.
    for (int i = 0; i < 100; ++i) {
        const ReducedHelmholtz r = pressureDerivativesOf(tt, densityTermsOf(rho / Dc));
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

// Within 12.5 mK below the equation's own critical point (and between Tc and
// it) the side of the state follows the equilibrium's vapour pressure, and
// the density lies beyond the saturated one on that side, where the isotherm
// rises all the way: no metastable or unstable root can be taken there. At
// the vapour pressure itself the state is the vapour.
double nearCriticalDensity(const TemperatureTerms& tt, double p, const Coexistence& line,
                           Phase& phase) {
    const bool liquid = p > line.p;
    phase = tt.T >= Tc ? Phase::supercritical : liquid ? Phase::liquid : Phase::vapour;
    return liquid ? densityBetween(tt, p, line.rhoL, 5.0 * Dc, line.rhoL)
                  : densityBetween(tt, p, 0.0, line.rhoV, line.rhoV);
}

// The phase follows the equation's own vapour pressure, from its series.
// Within the series' error of it both phases are solved and the one of lower
// Gibbs energy is the state, which is the same test without solving the
// equilibrium; a tie is vapour, as in the correlation-based functions.
// Where the side is clear, the start table's density (`fromTable`) starts the
// steps if it reaches the state and lies on the side's part of the isotherm:
// one or two steps from it instead of a handful from the saturated density.
State stateOfTPStarted(double T, double p, bool fromTable, StateNeeds needs) {
    if (!bothFinite(T, p)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::temperatureInside(T) || !EngineRange::pressureInside(p)) {
        return stateWithout(Status::outsideRange);
    }
    // A lean state's evaluation at the answer takes the enthalpy's sums at most.
    const TemperatureTerms tt =
        needs == StateNeeds::everything ? temperatureTermsOf(T) : enthalpyTemperatureTermsOf(T);
    double rho;
    Phase phase = Phase::none;
    // The density terms of the last density step, from which the state is
    // carried (formed anew where they lie further away).
    DensityTerms last;
    const double belowCritical = belowCriticalPoint(T);
    if (!(belowCritical > 0.0)) {
        const double tabled = fromTable ? densityStartOf(T, p, Phase::supercritical)
                                        : std::numeric_limits<double>::quiet_NaN();
        rho = densityOnBranch(tt, p, Branch::supercritical,
                              tabled > 0.0 && tabled < 5.0 * Dc
                                  ? tabled
                                  : startingDensity(tt, p, Branch::supercritical),
                              &last);
        phase = Phase::supercritical;
    } else if (belowCritical <= nearCriticalSpan_K || T >= Tc) {
        rho = nearCriticalDensity(tt, p, coexistenceOfT(T), phase);
    } else {
        // The saturated densities start each branch's steps: near the vapour
        // pressure they are a step or two from the root.
        const Coexistence line = coexistenceOfT(T);
        const auto liquidDensity = [&](double tabled) {
            // The liquid's root lies above the saturated liquid's density.
            const double start = tabled > line.rhoL && tabled < 5.0 * Dc ? tabled : line.rhoL;
            return densityOnBranch(tt, p, Branch::liquid, start, line.rhoL, &last);
        };
        // Between the ideal gas and the saturated vapour scaled to p (Z falls
        // with p along the isotherm); the vapour's root lies below the
        // saturated vapour's density.
        const auto vapourDensity = [&](double tabled) {
            const double start = tabled > 0.0 && tabled < line.rhoV
                                     ? tabled
                                     : std::fmax(p / (Rgas * T), line.rhoV * (p / line.p));
            return densityOnBranch(tt, p, Branch::vapour, start, line.rhoV, &last);
        };
        const double none = std::numeric_limits<double>::quiet_NaN();
        if (p > line.p * (1.0 + seriesMargin)) {
            rho = liquidDensity(fromTable ? densityStartOf(T, p, Phase::liquid) : none);
            phase = Phase::liquid;
        } else if (p < line.p * (1.0 - seriesMargin)) {
            rho = vapourDensity(fromTable ? densityStartOf(T, p, Phase::vapour) : none);
            phase = Phase::vapour;
        } else {
            const double liquid = liquidDensity(none);
            const double vapour = vapourDensity(none);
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
    if (needs != StateNeeds::everything) {
        return stableOrNone(leanSinglePhaseState(tt, densityTermsNear(last, rho / Dc), rho, phase,
                                                 status, p, needs));
    }
    State s = singlePhaseState(tt, densityTermsNear(last, rho / Dc), rho, phase, status);
    holdPressure(s, p);
    return stableOrNone(s);
}

}  // namespace

State stateOfTP(double T, double p) { return stateOfTPStarted(T, p, true, StateNeeds::everything); }

State stateOfTP(double T, double p, StateNeeds needs) { return stateOfTPStarted(T, p, true, needs); }

State stateOfTPFromTheLine(double T, double p) {
    return stateOfTPStarted(T, p, false, StateNeeds::everything);
}

}  // namespace korva
