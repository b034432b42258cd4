#include "states/isotherm_search.h"

#include <cmath>
#include <limits>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/density_on_branch.h"
#include "states/near_critical.h"
#include "states/pressure_slack.h"
#include "states/range.h"
#include "states/root_in_bracket.h"
#include "states/single_phase.h"

namespace korva {

using namespace FluidConstants;

Isotherm isothermOf(double T) {
    Isotherm iso;
    iso.tt = temperatureTermsOf(T);
    iso.crossesDome = belowCriticalPoint(T) > 0.0;
    if (iso.crossesDome) {
        iso.saturation = saturationOfT(T);
    }
    const Branch dense = T < Tc ? Branch::liquid : Branch::supercritical;
    const Branch dilute = T < Tc ? Branch::vapour : Branch::supercritical;
    iso.rhoHighest = densityOnBranch(iso.tt, EngineRange::pmax_kPa, dense,
                                     startingDensity(iso.tt, EngineRange::pmax_kPa, dense));
    iso.rhoLowest = densityOnBranch(iso.tt, EngineRange::pmin_kPa, dilute,
                                    startingDensity(iso.tt, EngineRange::pmin_kPa, dilute));
    return iso;
}

double caloricOnIsotherm(const TemperatureTerms& tt, double rho, Caloric given) {
    const ReducedHelmholtz r = reducedHelmholtzOf(tt, rho / Dc);
    return given == Caloric::enthalpy ? SinglePhase::enthalpy(tt.T, r) : SinglePhase::entropy(r);
}

// Newton steps in ln rho: a gas's entropy is nearly linear in it.
double densityOfCaloric(const TemperatureTerms& tt, double value, Caloric given, double lo,
                        double hi) {
    const double atLo = caloricOnIsotherm(tt, lo, given) - value;
    const double atHi = caloricOnIsotherm(tt, hi, given) - value;
    // A value within rounding beyond an end (the range's highest pressure,
    // a saturated phase) is that end's.
    const auto withinRounding = [value](double miss) {
        return std::fabs(miss) <= 8.0 * std::numeric_limits<double>::epsilon() * (std::fabs(value) + 1.0);
    };
    if (withinRounding(atLo) || withinRounding(atHi)) {
        return withinRounding(atLo) ? lo : hi;
    }
    if (!(atLo * atHi < 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double lnLo = elementary::log(lo);
    const double lnHi = elementary::log(hi);
    // The last steps lie within 1e-5 of each other: their density
    // terms are carried from the step before.
    DensityTerms terms;
    const auto sample = [&](double lnRho) {
        const double rho = elementary::exp(lnRho);
        moveDensityTerms(terms, rho / Dc);
        const ReducedHelmholtz r = reducedHelmholtzOf(tt, terms);
        const bool enthalpy = given == Caloric::enthalpy;
        const double y = enthalpy ? SinglePhase::enthalpy(tt.T, r) : SinglePhase::entropy(r);
        const double slope = rho * (enthalpy ? SinglePhase::enthalpySlopeRho(tt.T, rho, r)
                                             : SinglePhase::entropySlopeRho(rho, r));
        return RootSample{y - value, slope};
    };
    const double start = lnLo + (lnHi - lnLo) * atLo / (atLo - atHi);
    return elementary::exp(rootInBracket(sample, lnLo, lnHi, atHi > 0.0, start, true));
}

State stateOnIsotherm(const Isotherm& isotherm, double rho, Phase side) {
    if (!(rho > 0.0)) {
        return stateWithout(Status::outsideRange);
    }
    // At or above Tc a one-phase state is supercritical, in the equation's
    // small dome's neighbourhood too.
    const Phase phase = isotherm.tt.T >= Tc ? Phase::supercritical : side;
    State s = singlePhaseState(isotherm.tt, rho, phase, Status::ok);
    return withinPressureSlack(s);
}

}  // namespace korva
