/*
 * Turns a host's call into an engine call and back. The typed pair code, property name or
 * derivative code is parsed first (spaces trimmed, letters compared without case, a swapped pair
 * swapping its inputs). The inputs are converted to the engine's units in the pair's order, and
 * the engine state is solved. causeOfState attaches why the state has no numbers where it has
 * none. propertyOfState or derivativeOfState then refuses an unknown unit code or a numberless
 * status, reads the value, and converts it to the caller's units. Each computing function holds a
 * NearestRounding for its whole body.
 */
#include "properties/property_functions.h"

#include <cmath>
#include <limits>

#include "states/partial_derivatives.h"
#include "states/range.h"
#include "worksheet/nearest_rounding.h"
#include "properties/outcome_reasons.h"
#include "units/unit_conversions.h"

namespace korva {

namespace {

// The value of every outcome that comes without a number.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Raises ASCII letters only; every other byte passes unchanged, so no locale plays a part.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }


// Equal without regard to case, e.g. "cp" and "CP"; strings of different lengths never match.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (upper(a[k]) != upper(b[k])) {
            return false;
        }
    }
    return true;
}

// The cases come from KORVA_INPUT_PAIRS, each row naming the engine function for its pair; a value
// outside the enum falls through to an empty State.
State engineState(InputPair pair, double a, double b) {
    switch (pair) {
#define KORVA_PAIR_CASE(first, second, function) \
    case InputPair::first##second: return function(a, b);
        KORVA_INPUT_PAIRS(KORVA_PAIR_CASE)
#undef KORVA_PAIR_CASE
    }
    return State{};
}

// What of a one-phase state a property reads beyond T, p, rho, v, the phase
// and the status (which every state holds).
StateNeeds needsOf(Property property) {
    // The default gives the full state, so a property added to the list reads everything unless it
    // is named here.
    switch (property) {
        case Property::T:
        case Property::P:
        case Property::D:
        case Property::V: return StateNeeds::basics;
        case Property::H: return StateNeeds::enthalpy;
        default: return StateNeeds::everything;
    }
}

// The state with what `needs` asks: from (T, p) and (p, h) the evaluation at
// the answer forms only that; the other pairs answer every property.
State engineStateFor(StateNeeds needs, InputPair pair, double a, double b) {
    // Only (T, p) and (p, h) have evaluations limited by needs; every other pair always forms the
    // full state.
    if (needs != StateNeeds::everything && pair == InputPair::TP) {
        return stateOfTP(a, b, needs);
    }
    if (needs != StateNeeds::everything && pair == InputPair::PH) {
        return stateOfPH(a, b, needs);
    }
    return engineState(pair, a, b);
}

// The cases come from KORVA_PROPERTIES, each row's source expression reading the state or the
// transport; some read only one of them, hence maybe_unused. A NaN here becomes notDefined in
// propertyOfState.
double internalValue(const SolvedState& solved, Property property) {
    [[maybe_unused]] const State& state = solved.state;
    [[maybe_unused]] const Transport& transport = solved.transport;
    switch (property) {
#define KORVA_PROPERTY_CASE(name, help, description, quantity, source) \
    case Property::name: return source;
        KORVA_PROPERTIES(KORVA_PROPERTY_CASE)
#undef KORVA_PROPERTY_CASE
    }
    return notANumber;
}

// noSolution, and any value outside the enum, end as Outcome::noSolution.
Outcome outcomeOfStatus(Status status) {
    switch (status) {
        case Status::ok: return Outcome::ok;
        case Status::extrapolated: return Outcome::extrapolated;
        case Status::notFinite: return Outcome::notFinite;
        case Status::outsideRange: return Outcome::outsideRange;
        case Status::noSolution: break;
    }
    return Outcome::noSolution;
}

// Six NaNs stand in every solved state until transport is asked for, so reading a transport
// property without it gives NaN.
constexpr Transport noTransport{notANumber, notANumber, notANumber, notANumber, notANumber, notANumber};

}  // namespace

// Spaces around a typed code are the typist's, not part of the code.
std::string_view trimmed(std::string_view text) {
    // Only spaces are removed, not tabs, e.g. " TP " becomes "TP".
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// A fraction has no unit and passes as it stands; the specific-volume quantity converts by the
// unit row; every other quantity goes through toInternal.
double inputToInternal(const InputInfo& input, double x, Units units) {
    switch (input.quantity) {
        case Quantity::SpecificVolumeOfMolarDensity: return specificVolumeToM3kg(x, units.row);
        case Quantity::Fraction: return x;
        default: return toInternal(input.quantity, x, units);
    }
}

// The inverse of inputToInternal, case by case.
double inputInUnits(const InputInfo& input, double internal, Units units) {
    switch (input.quantity) {
        case Quantity::SpecificVolumeOfMolarDensity: return specificVolumeInUnits(internal, units.row);
        case Quantity::Fraction: return internal;
        default: return inUnits(input.quantity, internal, units);
    }
}

// The worksheet functions hold a specific volume as a molar density inside; the engine keeps v itself.
double answerInUnits(Quantity quantity, double internal, Units units) {
    return quantity == Quantity::SpecificVolumeOfMolarDensity ? specificVolumeInUnits(internal, units.row)
                                                              : inUnits(quantity, internal, units);
}

// The first name in propertyList that matches without case wins, e.g. " cp " finds Cp once
// trimmed.
std::optional<Property> propertyNamed(std::string_view name) {
    name = trimmed(name);
    for (const PropertyInfo& info : propertyList) {
        if (sameLetters(name, info.name)) {
            return info.property;
        }
    }
    return std::nullopt;
}

// Checked at compile time, so raising the typed letters once is enough to match every code in the
// list.
constexpr bool capitalCodes() {
    for (const InputPairInfo& info : inputPairList) {
        for (int k = 0; k < 2; ++k) {
            if (info.code[k] < 'A' || info.code[k] > 'Z') {
                return false;
            }
        }
    }
    return true;
}
static_assert(capitalCodes(), "inputPairCoded compares raised letters with the list's codes");

// Each row is tried in the order typed, then swapped, and the first match wins. E.g. if the list
// holds TP, "pt" is raised to "PT", matches swapped and comes back with reversed set, so the
// caller exchanges a and b.
std::optional<InputPairCode> inputPairCoded(std::string_view code) {
    code = trimmed(code);
    if (code.size() != 2) {
        return std::nullopt;
    }
    // The list's codes are capitals: the letters raised once, then compared
    // as they stand and swapped.
    const char first = upper(code[0]), second = upper(code[1]);
    for (const InputPairInfo& info : inputPairList) {
        if (info.code[0] == first && info.code[1] == second) {
            return InputPairCode{info.pair, false};
        }
        if (info.code[0] == second && info.code[1] == first) {
            return InputPairCode{info.pair, true};
        }
    }
    return std::nullopt;
}

// Indexes propertyList by the enum's value, so the list's rows must stand in the enum's order.
bool needsTransport(Property property) { return propertyList[static_cast<std::size_t>(property)].transport; }

namespace {

// The state the engine answered for a pair's inputs (in its units), with why
// it has no numbers where it has none, and its transport properties if asked.
SolvedState solvedFromEngineState(InputPair pair, double first, double second, const State& state,
                                  bool withTransport) {
    // The cause is judged from the inputs in the engine's units, together with the status the
    // engine gave.
    SolvedState solved{state, noTransport};
    solved.cause = causeOfState(pair, first, second, solved.state.status);
    // Outside the range in the engine's terms, but no state of the fluid at all.
    if (solved.cause == Cause::entropyBelowEveryState) {
        // With noSolution, outcomeOfStatus reports noSolution instead of outsideRange for these
        // inputs.
        solved.state.status = Status::noSolution;
    }
    if (withTransport) {
        // Computed after the status change above, from the state as it will be reported.
        solved.transport = transportOf(solved.state);
    }
    return solved;
}

SolvedState solveStateNeeding(StateNeeds needs, InputPair pair, double a, double b, Units units,
                              bool withTransport) {
    const NearestRounding nearest;
    const InputPairInfo& info = infoOf(pair);
    // a and b are taken in the pair's engine order and converted by that pair's own input
    // quantities.
    const double first = inputToInternal(info.first, a, units);
    const double second = inputToInternal(info.second, b, units);
    return solvedFromEngineState(pair, first, second, engineStateFor(needs, pair, first, second),
                                 withTransport);
}

}  // namespace

SolvedState solveState(InputPair pair, double a, double b, Units units, bool withTransport) {
    return solveStateNeeding(StateNeeds::everything, pair, a, b, units, withTransport);
}

// Gives the liquid (x = 0) and the vapour (x = 1). An unknown unit code, a given value that is not
// finite, or a pair other than TX or PX goes straight to the engine, once per phase, so each
// result carries its own status and cause.
SaturatedPhases solveSaturatedPhases(InputPair pair, double given, Units units, bool withTransport) {
    const NearestRounding nearest;
    const double first = inputToInternal(infoOf(pair).first, given, units);
    // Nothing to solve for a refused unit code (each property says so) or a given value that is no number.
    if (!units.known || !std::isfinite(first) || (pair != InputPair::TX && pair != InputPair::PX)) {
        return {solvedFromEngineState(pair, first, 0.0, engineState(pair, first, 0.0), withTransport),
                solvedFromEngineState(pair, first, 1.0, engineState(pair, first, 1.0), withTransport)};
    }
    // stateOfTX and stateOfPX at x = 0 and 1 answer the equilibrium's phases themselves.
    const Saturation equilibrium = pair == InputPair::TX ? saturationOfT(first) : saturationOfP(first);
    const bool solved = equilibrium.status == Status::ok || equilibrium.status == Status::extrapolated;
    // Only ok or extrapolated carry phases; otherwise stateWithout keeps the status, so
    // causeOfState can still name the cause.
    const State liquid = solved ? equilibrium.liquid : stateWithout(equilibrium.status);
    const State vapour = solved ? equilibrium.vapour : stateWithout(equilibrium.status);
    return {solvedFromEngineState(pair, first, 0.0, liquid, withTransport),
            solvedFromEngineState(pair, first, 1.0, vapour, withTransport)};
}

SolvedState solveDenserStateOfTH(double T, double h, Units units, bool withTransport) {
    const NearestRounding nearest;
    const InputPairInfo& info = infoOf(InputPair::TH);
    const double first = inputToInternal(info.first, T, units);
    const double second = inputToInternal(info.second, h, units);
    // The same conversion and cause path as any other pair, but for the denser of the engine's (T,
    // h) states.
    return solvedFromEngineState(InputPair::TH, first, second, denserStateOfTH(first, second), withTransport);
}

namespace {

// Why a solved state gives no number in the caller's units, if it gives none:
// a unit code outside the eight, or a state without numbers.
std::optional<PropertyResult> refusalOf(const SolvedState& solved, Units units) {
    // Tested before the state, so an unknown unit code is reported even when the state itself
    // failed.
    if (!units.known) {
        return PropertyResult{notANumber, Outcome::unknownUnitSystem, Cause::unknownUnitSystem};
    }
    const Outcome outcome = outcomeOfStatus(solved.state.status);
    if (!hasNumber(outcome)) {
        return PropertyResult{notANumber, outcome, solved.cause};
    }
    return std::nullopt;
}

}  // namespace

PropertyResult propertyOfState(const SolvedState& solved, Property property, Units units) {
    if (const auto refusal = refusalOf(solved, units)) {
        return *refusal;
    }
    const NearestRounding nearest;
    const Outcome outcome = outcomeOfStatus(solved.state.status);
    const double value = internalValue(solved, property);
    // The state has numbers but not this one; causeOfUndefined says why.
    if (std::isnan(value)) {
        return {notANumber, Outcome::notDefined, causeOfUndefined(property, solved.state)};
    }
    // ok or extrapolated is kept beside the converted value.
    return {answerInUnits(infoOf(property).quantity, value, units), outcome};
}

PropertyResult propertyOf(Property property, InputPair pair, double a, double b, Units units) {
    // Refused before solving, so no engine work is done for an unknown unit code. needsOf limits
    // the evaluation, and transport is computed only when the property's row asks for it.
    if (!units.known) {
        return {notANumber, Outcome::unknownUnitSystem, Cause::unknownUnitSystem};
    }
    return propertyOfState(
        solveStateNeeding(needsOf(property), pair, a, b, units, needsTransport(property)),
        property, units);
}

PropertyResult propertyOf(Property property, std::string_view pairCode, double a, double b,
                          Units units) {
    const std::optional<InputPairCode> code = inputPairCoded(pairCode);
    if (!code) {
        return {notANumber, Outcome::unknownInputPair, Cause::unknownInputPair};
    }
    // Swapped inputs reach the engine in its order: with TP in the list, "PT" called with (p, T)
    // becomes TP with (T, p).
    return code->reversed ? propertyOf(property, code->pair, b, a, units)
                          : propertyOf(property, code->pair, a, b, units);
}

PropertyResult propertyByName(std::string_view output, std::string_view firstName, double first,
                              std::string_view secondName, double second, Units units) {
    const std::optional<Property> property = propertyNamed(output);
    if (!property) {
        return {notANumber, Outcome::unknownProperty, Cause::unknownProperty};
    }
    firstName = trimmed(firstName);
    secondName = trimmed(secondName);
    // Each name must be a single letter after trimming. The two letters are joined into a pair
    // code, so "T" and "P" give "TP", and "P" and "T" its swapped form.
    if (firstName.size() != 1 || secondName.size() != 1) {
        return {notANumber, Outcome::unknownInputPair, Cause::unknownInputPair};
    }
    const char code[2] = {firstName[0], secondName[0]};
    return propertyOf(*property, std::string_view(code, 2), first, second, units);
}

std::optional<DerivativeCode> derivativeCoded(std::string_view code) {
    code = trimmed(code);
    if (code.size() != 3) {
        return std::nullopt;
    }
    StateVariable variables[3];
    // Each letter, raised, is found in derivativeLetters, and its position is taken as the
    // StateVariable, so that string must follow the enum's order. The three letters are the
    // variable differentiated, the one it varies with, and the one held constant.
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view letters(derivativeLetters);
        const std::size_t found = letters.find(upper(code[k]));
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        variables[k] = static_cast<StateVariable>(found);
    }
    return DerivativeCode{variables[0], variables[1], variables[2]};
}

std::string derivativeName(const DerivativeCode& code) {
    // Spelled as "(dA/dB) at constant C" from the code's three letters.
    const auto letter = [](StateVariable variable) { return derivativeLetters[static_cast<int>(variable)]; };
    return std::string("(d") + letter(code.of) + "/d" + letter(code.withRespectTo) + ") at constant " +
           letter(code.heldConstant);
}

namespace {

// How many of the engine's units one of the caller's is, for a difference.
double internalPerUnit(StateVariable variable, Units units) {
    // A factor for a change, not a level: temperature and pressure use the per-unit conversions. x
    // has no unit and gives 1.
    switch (variable) {
        case StateVariable::T: return perTemperatureInUnits(1.0, units.row);
        case StateVariable::p: return perPressureInUnits(1.0, units.row);
        case StateVariable::rho: return densityToKgm3(1.0, units.row);
        case StateVariable::v: return specificVolumeToM3kg(1.0, units.row);
        case StateVariable::h:
        case StateVariable::u:
        case StateVariable::g: return enthToKJkg(1.0, units.row);
        case StateVariable::s: return entrToKJkgK(1.0, units.row);
        case StateVariable::x: break;
    }
    return 1.0;
}

}  // namespace

double derivativeInUnits(const DerivativeCode& code, double internal, Units units) {
    // The caller's derivative is the engine's times (engine units per caller unit of the variable
    // varied) over (engine units per caller unit of the variable differentiated). E.g. with
    // factors 1 for the variable varied and 2 for the one differentiated, an engine value of 6
    // becomes 3.
    return internal * (internalPerUnit(code.withRespectTo, units) / internalPerUnit(code.of, units));
}

PropertyResult derivativeOfState(const SolvedState& solved, const DerivativeCode& code, Units units) {
    if (const auto refusal = refusalOf(solved, units)) {
        return *refusal;
    }
    const NearestRounding nearest;
    const Outcome outcome = outcomeOfStatus(solved.state.status);
    // Computed in the engine's units from the state alone; NaN means no finite derivative there.
    const double value = partialDerivativeOf(solved.state, code.of, code.withRespectTo, code.heldConstant);
    if (std::isnan(value)) {
        return {notANumber, Outcome::notDefined, Cause::derivativeNotDefined};
    }
    return {derivativeInUnits(code, value, units), outcome};
}

PropertyResult derivativeOf(std::string_view pairCode, double a, double b, std::string_view derivativeCode,
                            Units units) {
    const std::optional<InputPairCode> pair = inputPairCoded(pairCode);
    if (!pair) {
        return {notANumber, Outcome::unknownInputPair, Cause::unknownInputPair};
    }
    const std::optional<DerivativeCode> code = derivativeCoded(derivativeCode);
    if (!code) {
        // Reported under the unknownProperty outcome; only the cause, unknownDerivative, tells it
        // apart from a wrong property name. The pair code is checked first.
        return {notANumber, Outcome::unknownProperty, Cause::unknownDerivative};
    }
    return pair->reversed ? derivativeOf(pair->pair, b, a, *code, units) : derivativeOf(pair->pair, a, b, *code, units);
}

PropertyResult derivativeOf(InputPair pair, double a, double b, const DerivativeCode& code, Units units) {
    if (!units.known) {
        return {notANumber, Outcome::unknownUnitSystem, Cause::unknownUnitSystem};
    }
    // The full state without transport, since partialDerivativeOf reads only the state.
    return derivativeOfState(solveState(pair, a, b, units, false), code, units);
}

}  // namespace korva
