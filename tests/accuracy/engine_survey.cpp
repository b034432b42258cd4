/*
 * Surveys the engine against precise equilibrium solutions, for the accuracy tests to assert on.
 * pointsOf lays out a grid of single-phase (T, p) states, saturated states and mixtures. measureAt
 * resolves the precise state at each grid point, runs every applicable input pair through the
 * engine, and records relative deviations from the precise solution at exactly the engine's double
 * inputs. checkBound then holds each deviation to 1e-12, or 1e-8 in the critical box, widened by
 * conditionOf's condition number where the problem itself amplifies rounding; it needs the
 * PointResult from measureAt with a non-null state. saturationAt does the same for saturationOfT
 * and saturationOfP.
 */
#include "tests/accuracy/engine_survey.h"

#include <cmath>

#include "fluid/constants.h"
#include "tests/accuracy/accuracy_regions.h"
#include "tests/accuracy/evaluation_rounding.h"
#include "tests/accuracy/multiprecision.h"

namespace korva {

// The third column is a floor for the denominator of a relative deviation. For example an engine h
// off by 1e-9 kJ/kg at a reference of 5 kJ/kg counts as 1e-9 / 100 = 1e-11, not 2e-10.
const std::array<PropertyInfo, propertyCount> propertyInfo = {{
    {"T", "K", 0.0},
    {"p", "kPa", 0.0},
    {"rho", "kg/m3", 0.0},
    {"v", "m3/kg", 0.0},
    {"h", "kJ/kg", 100.0},
    {"s", "kJ/(kg K)", 0.5},
    {"u", "kJ/kg", 100.0},
    {"g", "kJ/kg", 100.0},
    {"x", "-", 1.0},
    {"cp", "kJ/(kg K)", 0.0},
    {"cv", "kJ/(kg K)", 0.0},
    {"w", "m/s", 0.0},
    {"Z", "-", 0.0},
    {"jouleThomson", "K/kPa", 1e-3},
    {"isentropicExponent", "-", 0.0},
    {"compressibility", "1/kPa", 0.0},
    {"expansivity", "1/K", 1e-4},
    {"dRhoDp", "(kg/m3)/kPa", 0.0},
}};

// Same layout as propertyInfo, indexed by SaturationProperty; the latent heat has no floor.
const std::array<PropertyInfo, saturationPropertyCount> saturationPropertyInfo = {{
    {"Tsat", "K", 0.0},
    {"psat", "kPa", 0.0},
    {"rho'", "kg/m3", 0.0},
    {"rho''", "kg/m3", 0.0},
    {"h'", "kJ/kg", 100.0},
    {"h''", "kJ/kg", 100.0},
    {"s'", "kJ/(kg K)", 0.5},
    {"s''", "kJ/(kg K)", 0.5},
    {"latent heat", "kJ/kg", 0.0},
}};

// Properties whose value does not jump when the inputs cross the saturation line; only these are
// compared where rounded inputs may land on either side of it.
bool isContinuousAcrossSaturation(Property property) {
    switch (property) {
        case Property::T:
        case Property::p:
        case Property::rho:
        case Property::v:
        case Property::h:
        case Property::s:
        case Property::u:
        case Property::g: return true;
        default: return false;
    }
}

// Baseline relative bound, before any widening by conditioning.
double boundOf(EngineRegion region) { return region == EngineRegion::critical ? 1e-8 : 1e-12; }

// A deviation passes outright at or below the region's bound; only a failing one pays for the
// condition number, which needs further precise solves.
BoundCheck checkBound(const PointResult& at, const PairResult& pair, Property property) {
    BoundCheck check;
    const double deviation = std::fabs(pair.deviation[static_cast<int>(property)]);
    check.allowed = boundOf(at.region);
    // NaN means no comparison was made (no reference, or a property skipped on the saturation
    // line), so it passes.
    if (std::isnan(deviation) || deviation <= check.allowed) {
        check.passes = true;
        return check;
    }
    // An infinite deviation marks an engine NaN against a finite reference and fails whatever the
    // conditioning.
    if (std::isinf(deviation)) {
        check.passes = false;
        return check;
    }
    check.condition = conditionOf(at, pair, property);
    // A NaN condition, from a failed perturbed solve, leaves the region's bound in force.
    if (std::isfinite(check.condition)) {
        check.allowed =
            std::fmax(check.allowed, conditionAllowance * unitRoundoff * check.condition);
    }
    check.passes = deviation <= check.allowed;
    return check;
}

// Up to 441 K saturation quantities get the outside-box bound, above it the critical box's 1e-8,
// widened by conditioning the same way checkBound does.
double saturationBoundOf(double T_K, double condition) {
    const double region = T_K <= 441.0 ? 1e-12 : boundOf(EngineRegion::critical);
    return std::isfinite(condition)
               ? std::fmax(region, conditionAllowance * unitRoundoff * condition)
               : region;
}

// Both ok and extrapolated count as an answer; any other status means the call gave no state to
// compare.
bool PairResult::statusAgrees() const {
    return status == Status::ok || status == Status::extrapolated;
}

namespace {

using FluidConstants::Tc;

// Grid states closer than this (relative, in p) to the saturation line are
// left out: their inputs, rounded, may fall on the other side.
constexpr double saturationMargin = 1e-6;

// The approach to the critical point (441.81 K, 1869 kPa) on a finer mesh than
// the box's, from both sides; the equation's own critical point lies 15
// microkelvin above Tc, at 1869.027 kPa (states/critical_point.h), and
// tests/accuracy/critical_round_trip_test.cpp covers its neighbourhood.
constexpr double nearCriticalT[] = {441.7, 441.79, 441.8, 441.805, 441.82, 441.85, 441.9, 442.0};
constexpr double nearCriticalP[] = {1860.0, 1866.0, 1868.0, 1868.7, 1869.0, 1869.5,
                                    1870.0, 1872.0, 1875.0, 1880.0, 1890.0};
// Offsets in kelvin below Tc for extra saturation temperatures, reaching closer to Tc than any
// regular step.
constexpr double saturationNearTc[] = {0.1, 0.03, 0.01, 3e-3, 1e-3};

// Inclusive on every edge.
bool inCriticalBox(double T, double p) {
    return T >= CriticalBox::Tmin_K && T <= CriticalBox::Tmax_K && p >= CriticalBox::pmin_kPa &&
           p <= CriticalBox::pmax_kPa;
}

// Steps as from + i * step rather than by accumulation, so rounding does not drift; the 1e-12
// slack keeps an endpoint that lands a hair above to. For example stepsOf(166, 441, 1) gives the
// 276 values 166 through 441.
std::vector<double> stepsOf(double from, double to, double step) {
    std::vector<double> values;
    for (int i = 0;; ++i) {
        const double value = from + i * step;
        if (value > to * (1.0 + 1e-12)) {
            break;
        }
        values.push_back(value);
    }
    return values;
}

// Each value is computed from its index in log10 space. For example from 1 to 50 at 2 per decade:
// 1, 3.16, 10, 31.6, then 100 exceeds 50; 31.6 is short of 50 so 50 is appended.
std::vector<double> logStepsOf(double from, double to, int perDecade) {
    std::vector<double> values;
    const double first = log10Of(from);
    for (int i = 0;; ++i) {
        const double value = tenToThe(first + static_cast<double>(i) / perDecade);
        if (value > to * (1.0 + 1e-12)) {
            break;
        }
        values.push_back(value);
    }
    // The upper end is always included, unless the last step already lies within 1e-9 of it.
    if (values.empty() || values.back() < to * (1.0 - 1e-9)) {
        values.push_back(to);
    }
    return values;
}

// Single-phase (T, p) states on their stable branch, by the precise vapour
// pressure, none close to the saturation line.
void addSinglePhase(std::vector<GridPoint>& points, double T,
                    const std::vector<double>& pressures) {
    // Stays empty at or above Tc, where every state is labelled supercritical whatever its
    // pressure.
    std::optional<double> psat;
    if (T < Tc) {
        const auto eq = phaseEquilibriumOfT<Precise>(T);
        // Without a precise vapour pressure the branch cannot be chosen, so this temperature
        // contributes no points.
        if (!eq) {
            return;
        }
        psat = eq->vapour.p.toDouble();
    }
    for (const double p : pressures) {
        // For example with psat 1000 kPa, pressures within 0.001 kPa of it are skipped.
        if (psat && std::fabs(p / *psat - 1.0) < saturationMargin) {
            continue;
        }
        // Above psat the stable state is liquid, below it vapour.
        const Branch branch = !psat       ? Branch::supercritical
                              : p > *psat ? Branch::liquid
                                          : Branch::vapour;
        points.push_back({GridPoint::Kind::singlePhase, T, p, NAN, branch});
    }
}

}  // namespace

// Points are appended in a fixed order: main mesh, critical-box mesh, near-critical list,
// saturation points. The divisor subsample therefore picks the same points on every run.
std::vector<GridPoint> pointsOf(const EngineGrid& grid) {
    std::vector<GridPoint> all;
    const auto pressures = logStepsOf(grid.pmin_kPa, grid.pmax_kPa, grid.pressuresPerDecade);
    for (const double T : stepsOf(grid.Tmin_K, grid.Tmax_K, grid.Tstep_K)) {
        std::vector<double> outsideBox;
        for (const double p : pressures) {
            // With no box mesh configured, box pressures stay in the main mesh rather than being
            // lost.
            if (!inCriticalBox(T, p) || grid.criticalTstep_K <= 0.0) {
                outsideBox.push_back(p);
            }
        }
        addSinglePhase(all, T, outsideBox);
    }
    if (grid.criticalTstep_K > 0.0) {
        const auto boxPressures =
            stepsOf(CriticalBox::pmin_kPa, CriticalBox::pmax_kPa, grid.criticalPstep_kPa);
        for (const double T :
             stepsOf(CriticalBox::Tmin_K, CriticalBox::Tmax_K, grid.criticalTstep_K)) {
            addSinglePhase(all, T, boxPressures);
        }
        const std::vector<double> near(std::begin(nearCriticalP), std::end(nearCriticalP));
        for (const double T : nearCriticalT) {
            addSinglePhase(all, T, near);
        }
    }
    if (grid.saturationTstep_K > 0.0) {
        std::vector<double> temperatures =
            stepsOf(grid.saturationTmin_K, Tc, grid.saturationTstep_K);
        // Tc itself has no two-phase state, so a step landing on it is dropped before the near-Tc
        // offsets are added.
        if (!temperatures.empty() && temperatures.back() >= Tc) {
            temperatures.pop_back();
        }
        for (const double below : saturationNearTc) {
            temperatures.push_back(Tc - below);
        }
        // Each saturation temperature yields both saturated ends (x 0 and 1) and one mixture per
        // configured quality.
        for (const double T : temperatures) {
            all.push_back({GridPoint::Kind::saturated, T, NAN, 0.0});
            all.push_back({GridPoint::Kind::saturated, T, NAN, 1.0});
            for (const double x : grid.qualities) {
                all.push_back({GridPoint::Kind::mixture, T, NAN, x});
            }
        }
    }
    if (grid.divisor <= 1) {
        return all;
    }
    std::vector<GridPoint> subset;
    // Keeps indices 0, divisor, 2 divisor and so on; for example divisor 5 over 12 points keeps
    // indices 0, 5 and 10.
    for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(grid.divisor)) {
        subset.push_back(all[i]);
    }
    return subset;
}

namespace {

// Classified by the precise state's own T and p, not the grid's; the critical box takes precedence
// over everything, then the extrapolation range above ValidRange::Tmax_K.
EngineRegion regionOf(const GridPoint& point, const ReferenceState& state) {
    const double T = state[Property::T].toDouble();
    const double p = state[Property::p].toDouble();
    if (inCriticalBox(T, p)) {
        return EngineRegion::critical;
    }
    if (T > ValidRange::Tmax_K) {
        return EngineRegion::extrapolation;
    }
    switch (point.kind) {
        case GridPoint::Kind::saturated: return EngineRegion::saturationLine;
        case GridPoint::Kind::mixture: return EngineRegion::twoPhase;
        case GridPoint::Kind::singlePhase: break;
    }
    // Any single-phase state that is neither liquid nor vapour counts as supercritical.
    switch (state.phase) {
        case Phase::liquid: return EngineRegion::compressedLiquid;
        case Phase::vapour: return EngineRegion::vapour;
        default: return EngineRegion::supercritical;
    }
}

bool isNaN(const Precise& x) { return std::isnan(x.toDouble()); }

// Relative deviation of the engine from the reference, with the denominator floored at the
// property's scale.
double deviationOf(Property property, double engine, const Precise& reference) {
    if (isNaN(reference)) {
        return NAN;
    }
    // An engine NaN where the reference has a value is made infinite so checkBound fails it.
    if (std::isnan(engine)) {
        return INFINITY;
    }
    const double scale = propertyInfo[static_cast<int>(property)].scale;
    Precise denominator = fabs(reference);
    if (denominator < Precise(scale)) {
        denominator = Precise(scale);
    }
    return ((Precise(engine) - reference) / denominator).toDouble();
}

// The inputs are taken from the precise state and rounded to double, and the reference is solved
// again at those exact doubles. The deviation then measures only the engine's own error, not the
// rounding of its inputs.
PairResult comparePair(InputPair pair, const PointResult& at) {
    const PreciseGridState& state = *at.state;
    PairResult r;
    r.pair = pair;
    const auto inputs = inputsOf(pair, state.reference);
    r.a = inputs[0];
    r.b = inputs[1];
    // NaN marks every entry not compared; it stays so when the reference at the inputs cannot be
    // solved.
    r.deviation.fill(NAN);
    r.engine.fill(NAN);
    r.reference.fill(NAN);
    const bool onSaturation = at.point.kind == GridPoint::Kind::saturated;
    const bool byFraction = pair == InputPair::TX || pair == InputPair::PX;
    // Off the fraction pairs, rounded inputs on the saturation line may fall on
    // either side of it, and either answer is right.
    r.expectedPhase = onSaturation && !byFraction ? Phase::none : state.reference.phase;
    // The engine is called even when the reference fails, so status and phase are still checked.
    const State engine = engineStateOf(pair, r.a, r.b);
    r.status = engine.status;
    r.enginePhase = engine.phase;
    const auto reference = referenceAtInputs(pair, Precise(r.a), Precise(r.b), state);
    if (!reference) {
        return r;
    }
    r.resolved = true;
    for (int i = 0; i < propertyCount; ++i) {
        const auto property = static_cast<Property>(i);
        r.engine[i] = engineValueOf(engine, property);
        r.reference[i] = (*reference)[property].toDouble();
        // Properties that jump across the line are skipped here, because the engine may rightly
        // answer the other side.
        if (onSaturation && !byFraction && !isContinuousAcrossSaturation(property)) {
            continue;
        }
        r.deviation[i] = deviationOf(property, r.engine[i], (*reference)[property]);
    }
    return r;
}

// Decides which input pairs a grid point is tested with.
bool pairApplies(InputPair pair, const GridPoint& point, const ReferenceState& reference) {
    // (T, h) is answered as the less dense state where h falls with density
    // (a positive Joule-Thomson coefficient, and the mixture), by the denser
    // call where it rises.
    if (pair == InputPair::TH || pair == InputPair::THdenser) {
        // The mixture counts as falling, so it is always answered by TH.
        const bool rising = reference.phase != Phase::twoPhase &&
                            reference[Property::jouleThomson] < Precise(0.0);
        if ((pair == InputPair::THdenser) != rising) {
            return false;
        }
    }
    const bool byFraction = pair == InputPair::TX || pair == InputPair::PX;
    if (point.kind == GridPoint::Kind::singlePhase) {
        return !byFraction;
    }
    // Saturated and mixture points take the fraction pairs but not (T, p), which does not fix a
    // two-phase state.
    return pair != InputPair::TP;
}

}  // namespace

// A point whose precise state cannot be solved returns resolved false with no pairs; its region is
// then only a placeholder.
PointResult measureAt(const GridPoint& point) {
    PointResult result;
    result.point = point;
    result.state = point.kind == GridPoint::Kind::singlePhase
                       ? singlePhaseGridState(point.T_K, point.p_kPa, point.branch)
                       : twoPhaseGridState(point.T_K, point.x);
    if (!result.state) {
        result.region = EngineRegion::supercritical;
        return result;
    }
    result.resolved = true;
    result.region = regionOf(point, result.state->reference);
    for (int i = 0; i < inputPairCount; ++i) {
        const auto pair = static_cast<InputPair>(i);
        if (pairApplies(pair, point, result.state->reference)) {
            result.pairs.push_back(comparePair(pair, result));
        }
    }
    return result;
}

namespace {

// max(|value|, scale), the same floored denominator deviationOf uses.
Precise scaledMagnitudeOf(const Precise& value, double scale) {
    Precise magnitude = fabs(value);
    return magnitude < Precise(scale) ? Precise(scale) : magnitude;
}

Precise largerOf(const Precise& a, const Precise& b) { return a < b ? b : a; }

// The size of one rounding of an input as the engine meets it: an enthalpy,
// internal energy or entropy it must match is computed as a sum of larger
// terms (u's are among h's); every other input is used as given.
Precise inputWeightOf(InputPair pair, int which, const Precise& value, const ReferenceState& at,
                      const PreciseGridState& grid) {
    // The second input is an enthalpy, internal energy or entropy for every pair but these six.
    const bool secondIsCaloric = pair != InputPair::TP && pair != InputPair::TD &&
                                 pair != InputPair::TV && pair != InputPair::TX &&
                                 pair != InputPair::PX && pair != InputPair::PD;
    const bool entropy = which == 1 && (pair == InputPair::PS || pair == InputPair::HS ||
                                        pair == InputPair::TS || pair == InputPair::DS);
    const bool enthalpy = (pair == InputPair::HS && which == 0) ||
                          (which == 1 && secondIsCaloric && !entropy);
    if (!enthalpy && !entropy) {
        return fabs(value);
    }
    const auto termsAt = [&](const Precise& rho, const Precise& T) {
        return enthalpy ? enthalpyTermsOf(rho, T) : entropyTermsOf(rho, T);
    };
    Precise terms(0.0);
    // In the mixture the engine's sum may be evaluated at either phase's density, so the larger of
    // the two is charged.
    if (at.phase == Phase::twoPhase) {
        const PhaseEquilibrium<Precise>& eq = *grid.equilibrium;
        terms = largerOf(termsAt(eq.liquid.rho, eq.T), termsAt(eq.vapour.rho, eq.T));
    } else {
        terms = termsAt(at[Property::rho] / Precise(FluidConstants::Mw), at[Property::T]);
    }
    // The weight is never below the input's own magnitude.
    return largerOf(fabs(value), terms);
}

}  // namespace

// Relative condition number of a property under one rounding of each input: the sum over inputs of
// |dP/dx| times the input's weight, plus pressure-evaluation and equilibrium-rounding terms, over
// max(|P|, scale). For example a slope of 0.5 on an input weighted 300, with P of 100, contributes
// 1.5.
double conditionOf(const PointResult& at, const PairResult& pair, Property property) {
    const PreciseGridState& state = *at.state;
    const std::array<Precise, 2> inputs{Precise(pair.a), Precise(pair.b)};
    const auto base = referenceAtInputs(pair.pair, inputs[0], inputs[1], state);
    if (!base) {
        return NAN;
    }
    const Precise P = (*base)[property];
    const Precise denominator =
        scaledMagnitudeOf(P, propertyInfo[static_cast<int>(property)].scale);
    Precise sum(0.0);
    for (int which = 0; which < 2; ++which) {
        // A relative perturbation of a zero input would be zero, so the slope could not be formed;
        // a zero input contributes nothing.
        if (inputs[which].toDouble() == 0.0) {
            continue;
        }
        // A move that crosses the saturation line is tried the other way.
        std::optional<Precise> slope;
        // Perturbs by a relative 1e-15, about one rounding, and takes the one-sided difference.
        for (const double direction : {1e-15, -1e-15}) {
            std::array<Precise, 2> moved = inputs;
            const Precise d = inputs[which] * Precise(direction);
            moved[which] = moved[which] + d;
            if (const auto r = referenceAtInputs(pair.pair, moved[0], moved[1], state)) {
                slope = ((*r)[property] - P) / d;
                break;
            }
        }
        // If neither direction gives a precise state, no condition number is claimed and the
        // caller keeps the plain bound.
        if (!slope) {
            return NAN;
        }
        sum += fabs(*slope) * inputWeightOf(pair.pair, which, inputs[which], *base, state);
    }
    // Where the engine computes p from a density (it is no input), p is a sum
    // of terms far larger than itself in a liquid; Z and w^2 rho / p follow it.
    const bool pressureComputed = pair.pair != InputPair::TP && pair.pair != InputPair::PH &&
                                  pair.pair != InputPair::PS && pair.pair != InputPair::PX &&
                                  pair.pair != InputPair::PD && pair.pair != InputPair::TX;
    const bool followsPressure = property == Property::p || property == Property::Z ||
                                 property == Property::isentropicExponent;
    // On the saturation line the engine may answer the phase, where the
    // inputs lie a rounding inside the mixture.
    const bool onSaturation = at.point.kind == GridPoint::Kind::saturated;
    // In the mixture this applies only on the saturation line, where the engine may answer the
    // single-phase state instead.
    if (pressureComputed && followsPressure && (base->phase != Phase::twoPhase || onSaturation)) {
        // That single-phase side is the grid's own reference state.
        const ReferenceState& phase = base->phase == Phase::twoPhase ? state.reference : *base;
        const Precise rho = phase[Property::rho] / Precise(FluidConstants::Mw);
        // Multiplied by the denominator so that, after the final division, this adds pressureTerms
        // / p.
        sum += pressureTermsOf(rho, phase[Property::T]) / phase[Property::p] * denominator;
    }
    // For two-phase grid states, each equation of the equilibrium is also perturbed by one
    // rounding and the property's move is added.
    if (state.twoPhase) {
        const Precise probe(roundingProbe);
        for (const auto& offsets : equilibriumRoundingsOf(*state.equilibrium, probe)) {
            const auto r = referenceAtInputs(pair.pair, inputs[0], inputs[1], state, offsets);
            if (!r) {
                return NAN;
            }
            sum += fabs((*r)[property] - P) / probe;
        }
    }
    return (sum / denominator).toDouble();
}

// Regular steps from Tmin_K to 441 K, thinned to every divisor-th, followed always by eleven
// temperatures approaching Tc. For example 166 K by 1 K with divisor 5 keeps 56 of 276 steps, 67
// temperatures in all.
std::vector<double> saturationTemperaturesOf(double Tmin_K, double step_K, int divisor) {
    std::vector<double> temperatures;
    const auto stepped = stepsOf(Tmin_K, 441.0, step_K);
    const std::size_t every = divisor > 1 ? static_cast<std::size_t>(divisor) : 1;
    for (std::size_t i = 0; i < stepped.size(); i += every) {
        temperatures.push_back(stepped[i]);
    }
    for (const double below : {0.5, 0.3, 0.1, 0.03, 0.01, 3e-3, 1e-3, 3e-4, 1e-4, 1e-5, 1e-6}) {
        temperatures.push_back(Tc - below);
    }
    return temperatures;
}

namespace {

// The engine's saturation and the precise one as arrays of the same properties.
std::array<double, saturationPropertyCount> engineSaturation(const Saturation& s) {
    // Order must match saturationPropertyInfo and SaturationProperty.
    return {s.T,        s.p,        s.liquid.rho, s.vapour.rho, s.liquid.h,
            s.vapour.h, s.liquid.s, s.vapour.s,   s.latentHeat};
}

std::array<Precise, saturationPropertyCount> preciseSaturation(
    const PhaseEquilibrium<Precise>& eq) {
    const Precise Mw(FluidConstants::Mw);
    // Densities are multiplied by Mw to match the engine's kg/m3; the latent heat is formed as
    // vapour minus liquid enthalpy.
    return {eq.T,        eq.vapour.p, eq.liquid.rho * Mw, eq.vapour.rho * Mw,       eq.liquid.h,
            eq.vapour.h, eq.liquid.s, eq.vapour.s,        eq.vapour.h - eq.liquid.h};
}

// Relative deviations per saturation quantity, with the same scale floor as deviationOf.
std::array<double, saturationPropertyCount> saturationDeviations(
    const Saturation& engine, const PhaseEquilibrium<Precise>& eq) {
    const auto e = engineSaturation(engine);
    const auto r = preciseSaturation(eq);
    std::array<double, saturationPropertyCount> d;
    for (int i = 0; i < saturationPropertyCount; ++i) {
        // An engine NaN becomes infinite so that saturationBoundOf's comparison fails it.
        if (std::isnan(e[i])) {
            d[i] = INFINITY;
            continue;
        }
        Precise denominator = fabs(r[i]);
        if (denominator < Precise(saturationPropertyInfo[i].scale)) {
            denominator = Precise(saturationPropertyInfo[i].scale);
        }
        d[i] = ((Precise(e[i]) - r[i]) / denominator).toDouble();
    }
    return d;
}

}  // namespace

namespace {

// Condition numbers of each saturation quantity: its move under a relative
// 1e-15 in T (or p), and under one rounding in each equation of the
// equilibrium.
std::array<double, saturationPropertyCount> saturationConditionsOf(
    const PhaseEquilibrium<Precise>& eq, bool atPressure) {
    // All entries stay NaN if any perturbed solve fails, which leaves the unwidened bound in
    // force.
    std::array<double, saturationPropertyCount> c;
    c.fill(NAN);
    const Precise input = atPressure ? eq.vapour.p : eq.T;
    const auto solve = [&](const Precise& at, const EquilibriumOffsets<Precise>& offsets) {
        return atPressure ? phaseEquilibriumNearAtP(at, eq, offsets)
                          : phaseEquilibriumNear(at, eq, offsets);
    };
    // A relative 1e-15 move of the input, solved near the base equilibrium.
    const Precise moved = input * Precise(1.0 + 1e-15);
    const auto other = solve(moved, {});
    const Precise probe(roundingProbe);
    const auto roundings = equilibriumRoundingsOf(eq, probe);
    // One solve per rounded equilibrium equation, each at the unperturbed input.
    std::array<std::optional<PhaseEquilibrium<Precise>>, 3> rounded;
    for (int k = 0; k < 3; ++k) {
        rounded[k] = solve(input, roundings[k]);
        if (!rounded[k]) {
            return c;
        }
    }
    if (!other) {
        return c;
    }
    const auto base = preciseSaturation(eq), shifted = preciseSaturation(*other);
    for (int i = 0; i < saturationPropertyCount; ++i) {
        const Precise denominator = scaledMagnitudeOf(base[i], saturationPropertyInfo[i].scale);
        // A relative slope times the input, so the input move counts as one relative rounding;
        // each equation's rounding then adds its own share.
        Precise sum = fabs((shifted[i] - base[i]) / (moved - input) * input);
        for (const auto& r : rounded) {
            sum += fabs(preciseSaturation(*r)[i] - base[i]) / probe;
        }
        c[i] = (sum / denominator).toDouble();
    }
    return c;
}

}  // namespace

// Both calls are compared at exactly their double inputs. saturationOfT gets T, and saturationOfP
// gets the precise vapour pressure rounded to double, with the precise equilibrium solved again at
// that rounded pressure.
SaturationResult saturationAt(double T_K) {
    SaturationResult r;
    r.T_K = T_K;
    r.ofT.fill(NAN);
    r.ofP.fill(NAN);
    r.conditionOfT.fill(NAN);
    r.conditionOfP.fill(NAN);
    const auto atT = phaseEquilibriumOfT<Precise>(T_K);
    if (!atT) {
        return r;
    }
    r.p_kPa = atT->vapour.p.toDouble();
    // Solved near the equilibrium at T so that it converges to the same saturation state.
    const auto atP = phaseEquilibriumNearAtP(Precise(r.p_kPa), *atT);
    if (!atP) {
        return r;
    }
    r.resolved = true;
    const Saturation ofT = saturationOfT(T_K);
    const Saturation ofP = saturationOfP(r.p_kPa);
    r.statusOfT = ofT.status;
    r.statusOfP = ofP.status;
    r.ofT = saturationDeviations(ofT, *atT);
    // saturationOfT is handed T, so its T entry is not compared.
    r.ofT[static_cast<int>(SaturationProperty::T)] = NAN;
    r.ofP = saturationDeviations(ofP, *atP);
    // Each call's condition numbers are taken at its own equilibrium, under a move in its own
    // input.
    r.conditionOfT = saturationConditionsOf(*atT, false);
    r.conditionOfP = saturationConditionsOf(*atP, true);
    return r;
}

}  // namespace korva
