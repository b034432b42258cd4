#include <cmath>
#include <limits>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/isotherm_search.h"
#include "states/range.h"
#include "states/root_in_bracket.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {

// On an isotherm the enthalpy falls with density through the vapour and the
// two-phase region, and rises again where the Joule-Thomson coefficient turns
// negative ((dh/drho)_T is zero where it changes sign): in the liquid below
// Tc, in the dense fluid above. The density of that least enthalpy, found on
// the sign of (dh/drho)_T by secant steps in ln rho; `lo` if the enthalpy
// rises from there, `hi` if it falls all the way.
double leastEnthalpyDensity(const TemperatureTerms& tt, double lo, double hi) {
    const auto slope = [&tt](double lnRho) {
        const double rho = elementary::exp(lnRho);
        const ReducedHelmholtz r = reducedHelmholtzOf(tt, rho / Dc);
        // Scaled by rho / (R T): the bracket's sign is all that matters.
        return RootSample{r.deltaAlphaR_d + r.delta2AlphaR_dd + r.deltaTauAlphaR_dt,
                          std::numeric_limits<double>::quiet_NaN()};
    };
    const double lnLo = elementary::log(lo);
    const double lnHi = elementary::log(hi);
    if (!(slope(lnLo).value < 0.0)) {
        return lo;
    }
    if (!(slope(lnHi).value > 0.0)) {
        return hi;
    }
    return elementary::exp(rootInBracket(slope, lnLo, lnHi, true, 0.5 * (lnLo + lnHi), true));
}

// The size of the terms whose sum is h at (T, rho in mol/dm3), kJ/kg.
double enthalpyTermsAt(const TemperatureTerms& tt, double rho) {
    const ReducedHelmholtz r = reducedHelmholtzOf(tt, rho / Dc);
    return (Rgas / Mw) * tt.T *
           (1.0 + std::fabs(r.deltaAlphaR_d) + std::fabs(r.tauAlpha0_t) + std::fabs(r.tauAlphaR_t));
}

// Where (T, h) has two states, the less dense (on the enthalpy's falling
// stretch) or the denser (on its rising stretch); where it has one, that one.
State stateOfTHOn(double T, double h, bool denser) {
    if (!bothFinite(T, h)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::temperatureInside(T)) {
        return stateWithout(Status::outsideRange);
    }
    const Isotherm iso = isothermOf(T);
    const Saturation& sat = iso.saturation;
    if (iso.crossesDome && sat.status != Status::ok && sat.status != Status::extrapolated) {
        return stateWithout(Status::noSolution);
    }
    const double rhoLiquid = iso.crossesDome ? sat.liquid.rho / Mw : iso.rhoLowest;
    const double rhoLeast = leastEnthalpyDensity(iso.tt, rhoLiquid, iso.rhoHighest);
    const double least = caloricOnIsotherm(iso.tt, rhoLeast, Caloric::enthalpy);
    const double lowest = caloricOnIsotherm(iso.tt, iso.rhoLowest, Caloric::enthalpy);
    const double highest = caloricOnIsotherm(iso.tt, iso.rhoHighest, Caloric::enthalpy);
    // An h within rounding beyond the least (a saturated liquid's h, rounded)
    // or beyond the highest pressure's is that state's. The least is a sum of
    // terms tens of times larger in a cold liquid, and rounds at their size.
    const double rounding = 8.0 * std::numeric_limits<double>::epsilon();
    if (h < least &&
        h >= least - rounding * std::fmax(std::fabs(least) + 1.0,
                                          enthalpyTermsAt(iso.tt, rhoLeast))) {
        h = least;
    }
    if (h > highest && h <= highest + rounding * (std::fabs(highest) + 1.0)) {
        h = highest;
    }
    const bool onFalling = h >= least && h <= lowest;
    const bool onRising = h >= least && h <= highest && rhoLeast < iso.rhoHighest;
    if (!onFalling && !onRising) {
        // Below the least enthalpy no state has h; above both ends a state
        // would need a pressure beyond the range.
        return stateWithout(h < least ? Status::noSolution : Status::outsideRange);
    }
    const Phase dense = iso.tt.T < Tc ? Phase::liquid : Phase::supercritical;
    if (onRising && (denser || !onFalling)) {
        return stateOnIsotherm(
            iso, densityOfCaloric(iso.tt, h, Caloric::enthalpy, rhoLeast, iso.rhoHighest), dense);
    }
    if (!iso.crossesDome) {
        return stateOnIsotherm(
            iso, densityOfCaloric(iso.tt, h, Caloric::enthalpy, iso.rhoLowest, rhoLeast), dense);
    }
    if (h == sat.liquid.h || h == sat.vapour.h) {
        return h == sat.liquid.h ? sat.liquid : sat.vapour;
    }
    if (h > sat.liquid.h && h < sat.vapour.h) {
        return mixtureOf(sat, (h - sat.liquid.h) / (sat.vapour.h - sat.liquid.h));
    }
    return h > sat.vapour.h
               ? stateOnIsotherm(iso,
                                 densityOfCaloric(iso.tt, h, Caloric::enthalpy, iso.rhoLowest,
                                                  sat.vapour.rho / Mw),
                                 Phase::vapour)
               : stateOnIsotherm(
                     iso, densityOfCaloric(iso.tt, h, Caloric::enthalpy, rhoLiquid, rhoLeast),
                     Phase::liquid);
}

}  // namespace

State stateOfTH(double T, double h) { return stateOfTHOn(T, h, false); }
State denserStateOfTH(double T, double h) { return stateOfTHOn(T, h, true); }

}  // namespace korva
