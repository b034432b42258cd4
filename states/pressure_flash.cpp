#include "states/pressure_flash.h"

#include <cmath>
#include <limits>
#include <optional>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/density_on_branch.h"
#include "states/flash_start.h"
#include "states/newton_stop.h"
#include "states/range.h"
#include "states/saturation_correlations.h"
#include "states/single_phase.h"
#include "states/two_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {

constexpr int maxIterations = 60;
// Where the nested search looks for a temperature; beyond these the state is
// outside the range whatever the equation says.
constexpr double searchTmin_K = 100.0;
constexpr double searchTmax_K = 2000.0;
// Below this the correlations' errors are small enough for the quick side
// test; nearer the critical point the equilibrium is always solved.
constexpr double fastSideTestBelow_kPa = 0.9 * Pc;
constexpr double stretchesBelow_K = 440.0;
// How far, relative, a state solved next to the saturation line must lie
// from the series' saturation temperature to be on its side: their 2 ulp and
// the solved T's few.
constexpr double seriesSaturationTolerance = 64.0 * std::numeric_limits<double>::epsilon();

double caloricOf(Caloric given, double T, const ReducedHelmholtz& r) {
    return given == Caloric::enthalpy ? SinglePhase::enthalpy(T, r) : SinglePhase::entropy(r);
}
double caloricSlopeT(Caloric given, double T, const ReducedHelmholtz& r) {
    return given == Caloric::enthalpy ? SinglePhase::enthalpySlopeT(r)
                                      : SinglePhase::entropySlopeT(T, r);
}
double caloricSlopeRho(Caloric given, double T, double rho, const ReducedHelmholtz& r) {
    return given == Caloric::enthalpy ? SinglePhase::enthalpySlopeRho(T, rho, r)
                                      : SinglePhase::entropySlopeRho(rho, r);
}
double caloricOf(Caloric given, const State& s) { return given == Caloric::enthalpy ? s.h : s.s; }

struct Point {
    double T;
    double rho;  // mol/dm3
    // The equation's terms where Newton's steps last evaluated it: the state
    // a rounding's step from there is carried from them.
    EquationTerms terms{};
    // There, 1 + 2 delta alphaR_d + delta^2 alphaR_dd: (dp/drho)_T over R T;
    // and the largest relative change of T or rho from there to (T, rho).
    double slopeFactor = 0.0;
    double lastStep = std::numeric_limits<double>::infinity();
};

// Newton steps in (T, rho) on p and the caloric value, from a state on the
// same side, kept within [Tlo, Thi] and [rhoLo, rhoHi]; false if they do not
// settle.
bool newtonInTRho(double p, double target, Caloric given, Point& x, double Tlo, double Thi,
                  double rhoLo, double rhoHi) {
    NewtonStop stop;
    for (int i = 0; i < maxIterations; ++i) {
        x.terms.moveTo(x.T, x.rho / Dc);
        const ReducedHelmholtz r = reducedHelmholtzOf(x.terms.t, x.terms.d);
        const double F1 = SinglePhase::pressure(x.T, x.rho, r) - p;
        const double F2 = caloricOf(given, x.T, r) - target;
        const double a = SinglePhase::pressureSlopeT(x.rho, r);
        const double b = SinglePhase::pressureSlopeRho(x.T, r);
        x.slopeFactor = SinglePhase::slopeFactor(r);
        const double c = caloricSlopeT(given, x.T, r);
        const double d = caloricSlopeRho(given, x.T, x.rho, r);
        const double det = a * d - b * c;
        const double sT = (-F1 * d + b * F2) / det;
        const double sRho = (-a * F2 + c * F1) / det;
        if (!std::isfinite(sT) || !std::isfinite(sRho) || !(b > 0.0)) {
            return false;
        }
        double scale = 1.0;
        while (scale > 1e-4 && !(x.T + scale * sT > Tlo && x.T + scale * sT < Thi &&
                                 x.rho + scale * sRho > rhoLo && x.rho + scale * sRho < rhoHi)) {
            scale *= 0.5;
        }
        if (scale <= 1e-4) {
            return false;
        }
        x.T += scale * sT;
        x.rho += scale * sRho;
        x.lastStep = scale * std::fmax(std::fabs(sT) / x.T, std::fabs(sRho) / x.rho);
        // A shortened step is no measure of convergence.
        if (scale == 1.0 && stop.after(std::fmax(std::fabs(sT) / x.T, std::fabs(sRho) / x.rho))) {
            return true;
        }
    }
    return false;
}

// The slow and sure way: the value at (T, rho(T, p)) rises with T on an
// isobar, so a bracket in T narrows by Newton steps (cp, or cp/T) or halving.
bool nestedSearch(double p, double target, Caloric given, Branch branch, double Tlo, double Thi,
                  Point& x) {
    const auto valueAt = [&](double T, double& slope, double& rho) {
        const TemperatureTerms tt = temperatureTermsOf(T);
        const Branch b = branch == Branch::liquid && T >= Tc ? Branch::supercritical : branch;
        rho = densityOnBranch(tt, p, b, startingDensity(tt, p, b));
        if (std::isnan(rho)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const State s = singlePhaseState(tt, rho, Phase::none, Status::ok);
        slope = given == Caloric::enthalpy ? s.cp : s.cp / T;
        return caloricOf(given, s) - target;
    };
    double slope = 0.0;
    double rho = 0.0;
    const double fLo = valueAt(Tlo, slope, rho);
    const double fHi = valueAt(Thi, slope, rho);
    if (!(fLo <= 0.0 && fHi >= 0.0)) {
        return false;
    }
    double T = 0.5 * (Tlo + Thi);
    for (int i = 0; i < 200; ++i) {
        const double f = valueAt(T, slope, rho);
        if (std::isnan(f)) {
            return false;
        }
        (f < 0.0 ? Tlo : Thi) = T;
        double next = T - f / slope;
        if (!(next > Tlo && next < Thi)) {
            next = 0.5 * (Tlo + Thi);
        }
        if (f == 0.0 || std::fabs(next - T) <= 1e-9 * T || Thi - Tlo <= 1e-14 * Thi) {
            // Close enough for the quadratic steps in (T, rho) to finish.
            x = Point{T, rho};
            const double rhoLo = branch == Branch::vapour ? 0.0 : x.rho * 0.9;
            const double rhoHi = branch == Branch::vapour ? x.rho * 1.1 : 5.0 * Dc;
            Point polishedPoint = x;
            if (newtonInTRho(p, target, given, polishedPoint, 0.9 * T, 1.1 * T, rhoLo, rhoHi)) {
                x = polishedPoint;
            }
            return true;
        }
        T = next;
    }
    return false;
}

// Near the critical point an isobar's h and s rise ever more steeply with T
// (cp grows without bound), and a search in T stops, its steps tiny, far
// from the value; along the isobar in density they fall smoothly, and T at a
// given (p, rho) stays well posed ((dp/dT)_rho is near 35 kPa/K there). So
// there the state is sought in density: a bracket [rhoLo, rhoHi] of one
// phase (the value above the target at rhoLo, below at rhoHi) narrowed by
// secant steps (the Illinois variant) or halving, each trial's T by Newton's
// steps on p(T, rho) = p from the last one. False if the bracket does not
// hold the target; at most 64 trials of at most 7 evaluations each.
bool isobarSearchInDensity(double p, double target, Caloric given, double rhoLo, double rhoHi,
                           double T, Point& x) {
    // T at the next trial density is close to the last: a few steps settle
    // it (p is nearly linear in T along an isochore).
    const auto valueAt = [&](double rho) {
        for (int i = 0; i < 6; ++i) {
            const ReducedHelmholtz r = reducedHelmholtzOf(temperatureTermsOf(T), rho / Dc);
            const double step =
                (SinglePhase::pressure(T, rho, r) - p) / SinglePhase::pressureSlopeT(rho, r);
            T -= step;
            if (!(std::fabs(step) > 1e-15 * T)) {
                break;
            }
        }
        const ReducedHelmholtz r = reducedHelmholtzOf(temperatureTermsOf(T), rho / Dc);
        return caloricOf(given, T, r) - target;
    };
    double fLo = valueAt(rhoLo);
    double fHi = valueAt(rhoHi);
    if (!(fLo >= 0.0 && fHi <= 0.0)) {
        return false;
    }
    double rho = rhoLo;
    int side = 0;  // which end was kept last: -1 low, +1 high
    for (int i = 0; i < 64; ++i) {
        double next = rhoLo + fLo * (rhoHi - rhoLo) / (fLo - fHi);
        if (!(next > rhoLo && next < rhoHi)) {
            next = 0.5 * (rhoLo + rhoHi);
        }
        if (next == rho || !(rhoLo < next && next < rhoHi)) {
            break;
        }
        rho = next;
        const double f = valueAt(rho);
        if (!std::isfinite(f)) {
            return false;
        }
        if (f == 0.0) {
            break;
        }
        if (f > 0.0) {
            rhoLo = rho;
            fLo = f;
            if (side == -1) {
                fHi *= 0.5;
            }
            side = -1;
        } else {
            rhoHi = rho;
            fHi = f;
            if (side == 1) {
                fLo *= 0.5;
            }
            side = 1;
        }
        if (rhoHi - rhoLo <= 4.0 * std::numeric_limits<double>::epsilon() * rhoHi) {
            break;
        }
    }
    valueAt(rho);
    x = Point{T, rho};
    return std::isfinite(T);
}

// Within a percent of the critical pressure the search in density takes over
// where Newton's steps in (T, rho) do not settle.
constexpr double criticalRho = EquationCriticalPoint::rho_kgPerM3 / Mw;
bool nearCriticalPressure(double p) {
    return std::fabs(p - EquationCriticalPoint::p_kPa) <= 0.01 * EquationCriticalPoint::p_kPa;
}

// A solution is only one if its own value comes back: a search may also stop
// where the value is too steep for it. The rounding of h or s at a state is
// some ulps of their terms, h + T s; 1e-9 of that is far above it.
bool valueComesBack(const State& s, double target, Caloric given) {
    const double scale = std::fabs(s.h) + std::fabs(s.T * s.s);
    const double miss = caloricOf(given, s) - target;
    return std::fabs(miss) <= 1e-9 * (given == Caloric::enthalpy ? scale : scale / s.T);
}

// Where the isotherm's slope factor at the last evaluation is at least this
// (of its ideal-gas 1) and the last step moved T and rho by at most
// `smallLastStep`, the step cannot bring it to 0: that would take the factor
// changing by 1e5 per unit of ln rho and ln T together, where over the
// range's stable states it changes by 1.7e3 at most, in the densest liquid
// (States.SlopeFactorChangesSlowlyEnoughForTheLeanFlash). The state is then
// stable without evaluating it again.
constexpr double clearlyStableSlopeFactor = 1e-3;
constexpr double smallLastStep = 1e-8;

State stateAt(const Point& x, Phase side, double p, StateNeeds needs = StateNeeds::everything) {
    const Phase phase = x.T >= Tc ? Phase::supercritical : side;
    // T, p and rho are the steps' own: only the stability asks for an
    // evaluation, and only next to where the isotherm turns flat.
    if (needs == StateNeeds::basics && x.slopeFactor >= clearlyStableSlopeFactor &&
        x.lastStep <= smallLastStep) {
        return basicState(x.T, x.rho, phase, EngineRange::statusOf(x.T, p, x.rho), p);
    }
    if (needs != StateNeeds::everything) {
        return stableOrNone(leanSinglePhaseState(
            temperatureTermsNear(x.terms.t, x.T), densityTermsNear(x.terms.d, x.rho / Dc), x.rho,
            phase, EngineRange::statusOf(x.T, p, x.rho), p, needs));
    }
    State s = singlePhaseState(temperatureTermsNear(x.terms.t, x.T),
                               densityTermsNear(x.terms.d, x.rho / Dc), x.rho, phase, Status::ok);
    s.status = EngineRange::statusOf(x.T, p, x.rho);
    holdPressure(s, p);
    return stableOrNone(s);
}

// Below Tc the equation has rising stretches of no physical meaning far
// inside the two-phase region (at low T); a solution must lie on its phase's
// side of the saturated densities, with the slack the correlations' densities
// needed (within 1.3e-3 of the equation's) where the series do not reach.
// Near Tc there are no such stretches.
bool onStableBranch(const Point& x, Phase side) {
    if (x.T >= stretchesBelow_K) {
        return true;
    }
    if (x.T >= EngineRange::Tmin_K) {
        const Coexistence line = coexistenceOfT(x.T);
        return side == Phase::liquid ? x.rho >= line.rhoL * (1.0 - 2e-3)
                                     : x.rho <= line.rhoV * (1.0 + 3e-3);
    }
    return side == Phase::liquid ? x.rho >= engine::dLiqOfT(x.T) * (1.0 - 2e-3)
                                 : x.rho <= engine::dVapOfT(x.T) * (1.0 + 3e-3);
}

// Far enough from the two-phase region that the correlations decide the side
// without the equation's own equilibrium: their saturated enthalpies and
// entropies at their saturation temperature lie within 0.06 kJ/kg and
// 2e-4 kJ/(kg K) of the equation's. The states there also start the steps.
bool clearlyOneSide(double p, double value, Caloric given, Point& x, Phase& side) {
    const double T = correlationTsatOfP(p);
    const TemperatureTerms tt = temperatureTermsOf(T);
    const double rhoL = engine::dLiqOfT(T);
    const double rhoV = engine::dVapOfT(T);
    const double margin = given == Caloric::enthalpy ? 0.5 : 0.5 / T;
    if (value < caloricOf(given, T, reducedHelmholtzOf(tt, rhoL / Dc)) - margin) {
        x = Point{T, rhoL};
        side = Phase::liquid;
        return newtonInTRho(p, value, given, x, searchTmin_K, T * (1.0 + 1e-3), rhoL * (1.0 - 2e-3),
                            5.0 * Dc) &&
               onStableBranch(x, side);
    }
    if (value > caloricOf(given, T, reducedHelmholtzOf(tt, rhoV / Dc)) + margin) {
        x = Point{T, rhoV};
        side = Phase::vapour;
        return newtonInTRho(p, value, given, x, T * (1.0 - 1e-3), searchTmax_K, 0.0,
                            rhoV * (1.0 + 3e-3)) &&
               onStableBranch(x, side);
    }
    return false;
}

// A state next to the line that its steps found within 1e-6 of its start, the
// saturated phase carried along the isobar by hundredths of a kelvin at most,
// lies on that phase's branch: the stretches without physical meaning lie far
// inside the two-phase region.
bool stayedByTheLine(const Point& x, const FlashStart& start) {
    return start.nearSaturation && std::fabs(x.T - start.T) <= 1e-6 * start.T &&
           std::fabs(x.rho - start.rho) <= 1e-6 * start.rho;
}

// Newton's steps from the table's start, kept on the side it named: they
// settle in one to three steps, or the slower ways below take over. Next to
// the saturation line the side holds if T lies clear of the saturation
// temperature: along an isobar h and s rise with T, so T < Tsat is h < h'.
bool settledFromStart(double p, double value, Caloric given, const FlashStart& start, Point& x) {
    x = Point{start.T, start.rho};
    // Next to the line the start's Tsat is the series' (within 2 ulp of the
    // equation's): a solved T clear of it by some ulps of its own rounding is
    // on its side.
    const double clear = start.nearSaturation ? seriesSaturationTolerance : 0.0;
    switch (start.side) {
    case Phase::liquid:
        return newtonInTRho(p, value, given, x, searchTmin_K, start.Tsat * (1.0 + 1e-3),
                            start.rhoLiq * (1.0 - 2e-3), 5.0 * Dc) &&
               x.T < start.Tsat * (1.0 - clear) &&
               (stayedByTheLine(x, start) || onStableBranch(x, Phase::liquid));
    case Phase::vapour:
        return newtonInTRho(p, value, given, x, start.Tsat * (1.0 - 1e-3), searchTmax_K, 0.0,
                            start.rhoVap * (1.0 + 3e-3)) &&
               x.T > start.Tsat * (1.0 + clear) &&
               (stayedByTheLine(x, start) || onStableBranch(x, Phase::vapour));
    default:
        return newtonInTRho(p, value, given, x, searchTmin_K, searchTmax_K, 0.0, 5.0 * Dc) &&
               onStableBranch(x, Phase::liquid);
    }
}

// A value clear of both saturated phases' is a mixture, which the saturation
// line's series give without evaluating either phase, as they give (T, x) and
// (p, x); none where the line has no point or the value is near a phase's.
std::optional<State> mixtureFromSeries(double p, double value, Caloric given) {
    const CheckedSaturationPoint line = checkedSaturationPointOfP(p);
    if (line.status == Status::ok) {
        const bool enthalpy = given == Caloric::enthalpy;
        const double liquid = enthalpy ? line.point.hL : line.point.sL;
        const double vapour = enthalpy ? line.point.hV : line.point.sV;
        const double margin = 16.0 * std::numeric_limits<double>::epsilon() *
                              std::fmax(std::fabs(liquid), std::fabs(vapour));
        if (value > liquid + margin && value < vapour - margin) {
            return mixtureOf(line.point, (value - liquid) / (vapour - liquid));
        }
    }
    return std::nullopt;
}

// A one-phase state settled from the flash's start table or, at low
// pressure, by the quick test of one side; none where neither settles.
std::optional<State> oneSideQuickly(double p, double value, Caloric given, const std::optional<FlashStart>& start,
                                    bool mixture, StateNeeds needs) {
    if (start && !mixture) {
        Point x{};
        if (settledFromStart(p, value, given, *start, x)) {
            return stateAt(x, start->side == Phase::vapour ? Phase::vapour : Phase::liquid, p, needs);
        }
    }
    if (p < fastSideTestBelow_kPa && !mixture) {
        Point x{};
        Phase side = Phase::none;
        if (clearlyOneSide(p, value, given, x, side)) {
            return stateAt(x, side, p, needs);
        }
    }
    return std::nullopt;
}

// Below the vapour pressure at 165 K every state of the range is vapour.
State vapourBelowTheLine(double p, double value, Caloric given) {
    Point x{Ttp, p / (Rgas * Ttp)};
    if ((newtonInTRho(p, value, given, x, searchTmin_K, searchTmax_K, 0.0, Dc) &&
         onStableBranch(x, Phase::vapour)) ||
        nestedSearch(p, value, given, Branch::vapour, Ttp, searchTmax_K, x)) {
        return stateAt(x, Phase::vapour, p);
    }
    return stateWithout(Status::outsideRange);
}

// Below the critical pressure, with the phase equilibrium at p: a saturated
// phase, a mixture, or a search on one side of the line.
State besideTheLine(double p, double value, Caloric given, const Saturation& sat) {
    if (sat.status != Status::ok) {
        return stateWithout(sat.status == Status::outsideRange ? Status::outsideRange : Status::noSolution);
    }
    const double liquid = caloricOf(given, sat.liquid);
    const double vapour = caloricOf(given, sat.vapour);
    // A value within rounding of a saturated phase's is that phase: a
    // saturated h or s, rounded to a double, may lie just outside.
    const double rounding = 8.0 * std::numeric_limits<double>::epsilon() *
                            std::fmax(std::fabs(liquid), std::fabs(vapour));
    if (value <= liquid && value >= liquid - rounding) {
        return sat.liquid;
    }
    if (value >= vapour && value <= vapour + rounding) {
        return sat.vapour;
    }
    if (value > liquid && value < vapour) {
        return mixtureOf(sat, (value - liquid) / (vapour - liquid));
    }
    const bool liquidSide = value < liquid;
    const Phase side = liquidSide ? Phase::liquid : Phase::vapour;
    const State& edge = liquidSide ? sat.liquid : sat.vapour;
    Point x{edge.T, edge.rho / Mw};
    // The bounds at the saturated state give way by a rounding, or a
    // state next to it could not be reached.
    const double give = 1.0 + 1e-12;
    const bool settled =
        (liquidSide ? newtonInTRho(p, value, given, x, searchTmin_K, sat.T * give, edge.rho / Mw / give, 5.0 * Dc)
                    : newtonInTRho(p, value, given, x, sat.T / give, searchTmax_K, 0.0, edge.rho / Mw * give)) &&
        onStableBranch(x, side);
    if (settled) {
        return stateAt(x, side, p);
    }
    const double rhoEdge = edge.rho / Mw;
    if (nearCriticalPressure(p) &&
        (liquidSide ? isobarSearchInDensity(p, value, given, rhoEdge, 1.5 * criticalRho, sat.T, x)
                    : isobarSearchInDensity(p, value, given, 0.5 * criticalRho, rhoEdge, sat.T, x))) {
        // Its work is bounded; a search in T after it could pass the bound.
        const State s = stateAt(x, side, p);
        return valueComesBack(s, value, given) ? s : stateWithout(Status::noSolution);
    }
    if (liquidSide ? nestedSearch(p, value, given, Branch::liquid, searchTmin_K, sat.T, x)
                   : nestedSearch(p, value, given, Branch::vapour, sat.T, searchTmax_K, x)) {
        const State s = stateAt(x, side, p);
        return valueComesBack(s, value, given) ? s : stateWithout(Status::noSolution);
    }
    return stateWithout(Status::outsideRange);
}

// Above the critical pressure Newton's steps in (T, rho) stay regular through
// the critical region (there (dp/drho)_T vanishes but (dp/dT)_rho does not);
// they start at the caller's nearby state, or on the critical isotherm.
State aboveCriticalPressure(double p, double value, Caloric given, const State* near) {
    const bool nearOnePhase = near != nullptr && near->phase != Phase::twoPhase && std::isfinite(near->T) &&
                              std::isfinite(near->rho);
    Point x{Tc, 0.0};
    if (nearOnePhase) {
        x = Point{near->T, near->rho / Mw};
    } else {
        const TemperatureTerms critical = temperatureTermsOf(Tc);
        x.rho = densityOnBranch(critical, p, Branch::supercritical,
                                startingDensity(critical, p, Branch::supercritical));
    }
    if (std::isfinite(x.rho) && newtonInTRho(p, value, given, x, searchTmin_K, searchTmax_K, 0.0, 5.0 * Dc) &&
        onStableBranch(x, Phase::liquid)) {
        return stateAt(x, Phase::liquid, p);
    }
    if (nearCriticalPressure(p) &&
        isobarSearchInDensity(p, value, given, 0.5 * criticalRho, 1.5 * criticalRho, EquationCriticalPoint::T_K, x)) {
        const State s = stateAt(x, Phase::liquid, p);
        return valueComesBack(s, value, given) ? s : stateWithout(Status::noSolution);
    }
    if (!nestedSearch(p, value, given, Branch::liquid, searchTmin_K, searchTmax_K, x)) {
        return stateWithout(Status::outsideRange);
    }
    const State s = stateAt(x, Phase::liquid, p);
    return valueComesBack(s, value, given) ? s : stateWithout(Status::noSolution);
}

}  // namespace

// The ways in the order of their cost: the series' mixture, the start
// table's or the quick one-phase state, then by the phase equilibrium at p
// (below the line's range, beside the line, or above the critical pressure).
State pressureFlash(double p, double value, Caloric given, const State* near, StateNeeds needs) {
    const std::optional<FlashStart> start = flashStartOf(p, value, given);
    const bool mixture = start && start->side == Phase::twoPhase;
    // Nearer a saturated phase, and near the critical pressure, where (h, s)
    // steers by the phases' own values, the ways after this one decide.
    if ((!start || mixture) && !nearCriticalPressure(p)) {
        if (const std::optional<State> s = mixtureFromSeries(p, value, given)) {
            return *s;
        }
    }
    if (const std::optional<State> s = oneSideQuickly(p, value, given, start, mixture, needs)) {
        return *s;
    }
    const Saturation sat = saturationOfP(p);
    if (sat.status == Status::outsideRange && p < Pc) {
        return vapourBelowTheLine(p, value, given);
    }
    if (sat.status != Status::outsideRange || p < Pc) {
        return besideTheLine(p, value, given, sat);
    }
    return aboveCriticalPressure(p, value, given, near);
}

namespace {

State stateOfPY(double p, double value, Caloric given, StateNeeds needs) {
    if (!bothFinite(p, value)) {
        return stateWithout(Status::notFinite);
    }
    if (!EngineRange::pressureInside(p)) {
        return stateWithout(Status::outsideRange);
    }
    const State s = pressureFlash(p, value, given, nullptr, needs);
    return s.status == Status::outsideRange ? stateWithout(s.status) : s;
}

}  // namespace

State stateOfPH(double p, double h) { return stateOfPY(p, h, Caloric::enthalpy, StateNeeds::everything); }
State stateOfPH(double p, double h, StateNeeds needs) { return stateOfPY(p, h, Caloric::enthalpy, needs); }
State stateOfPS(double p, double s) { return stateOfPY(p, s, Caloric::entropy, StateNeeds::everything); }

}  // namespace korva
