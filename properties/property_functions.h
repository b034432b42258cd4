#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "states/partial_derivatives.h"
#include "states/state.h"
#include "transport/transport.h"
#include "properties/outcome_list.h"
#include "properties/property_list.h"
#include "worksheet/unit_systems.h"

namespace korva {

// The property functions as plain functions of doubles and texts, made from
// the one list in properties/property_list.h: the engine's state from a pair
// of inputs in the caller's unit system, and any property of it in that
// system. No host record and no state kept, so any number of threads may call
// them; the companion add-in, Calc, korva-host and Python all answer through
// here and so give the same bits.

#define KORVA_PROPERTY_ENUMERATOR(name, ...) name,
enum class Property : std::uint8_t { KORVA_PROPERTIES(KORVA_PROPERTY_ENUMERATOR) };
#undef KORVA_PROPERTY_ENUMERATOR

#define KORVA_PAIR_ENUMERATOR(first, second, ...) first##second,
enum class InputPair : std::uint8_t { KORVA_INPUT_PAIRS(KORVA_PAIR_ENUMERATOR) };
#undef KORVA_PAIR_ENUMERATOR

struct PropertyInfo {
    Property property;
    const char* name;         // the Python key; the spreadsheet function adds "Of"
    const char* help;         // as the function wizard shows it
    const char* description;  // a sentence for the reference
    Quantity quantity;
    bool transport;           // read from the transport correlations: they run only when it is asked
};

#define KORVA_PROPERTY_ROW(name, help, description, quantity, source) \
    PropertyInfo{Property::name, #name, help, description, Quantity::quantity,    \
                 std::string_view(#source).starts_with("transport.")},
inline constexpr std::array propertyList = {KORVA_PROPERTIES(KORVA_PROPERTY_ROW)};
#undef KORVA_PROPERTY_ROW

struct InputInfo {
    char letter;
    const char* help;
    Quantity quantity;
};

#define KORVA_INPUT_ROW(letter, help, quantity) InputInfo{#letter[0], help, Quantity::quantity},
inline constexpr std::array inputList = {KORVA_INPUTS(KORVA_INPUT_ROW)};
#undef KORVA_INPUT_ROW

struct InputPairInfo {
    InputPair pair;
    const char* code;  // the letters in the order the engine takes them
    InputInfo first;
    InputInfo second;
};

inline constexpr InputInfo inputOf(char letter) {
    for (const InputInfo& input : inputList) {
        if (input.letter == letter) {
            return input;
        }
    }
    return {};
}

#define KORVA_PAIR_ROW(first, second, function) \
    InputPairInfo{InputPair::first##second, #first #second, inputOf(#first[0]), inputOf(#second[0])},
inline constexpr std::array inputPairList = {KORVA_INPUT_PAIRS(KORVA_PAIR_ROW)};
#undef KORVA_PAIR_ROW

inline constexpr const PropertyInfo& infoOf(Property property) {
    return propertyList[static_cast<std::size_t>(property)];
}
inline constexpr const InputPairInfo& infoOf(InputPair pair) {
    return inputPairList[static_cast<std::size_t>(pair)];
}

// Why a property function answers what it answers (properties/outcome_list.h).
// Only `ok` and `extrapolated` come with a number; every other outcome with NaN.
#define KORVA_OUTCOME_ENUMERATOR(name, ...) name,
enum class Outcome : std::uint8_t { KORVA_OUTCOMES(KORVA_OUTCOME_ENUMERATOR) };
#undef KORVA_OUTCOME_ENUMERATOR

// What a spreadsheet shows for an outcome: a number, #VALUE! (the call itself
// is wrong) or #NUM! (the fluid has no such number).
enum class OutcomeError : std::uint8_t { None, Value, Num };

struct OutcomeInfo {
    Outcome outcome;
    const char* name;      // the enumerator's own name, as JavaScript names it
    const char* constant;  // after KORVA_ in C and Fortran; Python's name
    OutcomeError error;
    const char* text;      // the sentence a host shows when it has no more than the outcome
};

#define KORVA_OUTCOME_ROW(name, constant, error, text) \
    OutcomeInfo{Outcome::name, #name, #constant, OutcomeError::error, text},
inline constexpr std::array outcomeList = {KORVA_OUTCOMES(KORVA_OUTCOME_ROW)};
#undef KORVA_OUTCOME_ROW

// The row of an outcome code, or nullptr past the list.
inline constexpr const OutcomeInfo* outcomeInfoOf(int code) {
    return code >= 0 && static_cast<std::size_t>(code) < outcomeList.size()
               ? &outcomeList[static_cast<std::size_t>(code)]
               : nullptr;
}

// A sentence a host can show for an outcome, when it has no more than the
// outcome; properties/outcome_reasons.h composes the one that names the cause.
const char* outcomeText(Outcome outcome);

// The enumerator's own name ("noSolution"), for hosts whose callers test an
// outcome by name; nullptr for a value past the last.
const char* outcomeName(Outcome outcome);

// What made an outcome, beyond its kind: which input or which limit, or why
// a state has no such property. Carried beside the outcome so that one
// function (reasonText) can say it in the caller's units.
enum class Cause : std::uint8_t {
    none,
    firstNotFinite,
    secondNotFinite,
    temperatureBelowRange,        // an input temperature below 165 K
    temperatureAboveRange,        // above 1000 K
    pressureBelowRange,           // an input pressure below 1e-20 kPa (zero, negative)
    pressureAboveRange,           // above 50 MPa
    fractionOutside,              // x outside 0 to 1
    densityNotPositive,           // a density or volume not above zero
    temperatureNotBelowCritical,  // saturation asked at or above Tc
    pressureNotBelowCritical,     // saturation asked at or above the critical pressure
    pressureBelowTriplePoint,     // saturation asked below the vapour pressure at 165 K
    statePressureAboveRange,      // (T, rho) whose pressure is above 50 MPa
    statePressureBelowRange,      // (T, rho) whose pressure is below 1e-20 kPa
    stateColderThanRange,         // (p, h) or (p, s) of a state below 165 K
    stateHotterThanRange,         // (p, h) or (p, s) of a state above 1000 K
    stateOutsideRange,            // the state lies outside the range, no single limit to name
    entropyBelowEveryState,       // (h, s) with s below every state's entropy
    noStableState,                // no stable state of the equation has the inputs
    twoPhaseMixture,              // a one-phase property asked of a mixture (cp at x = 0.5)
    notOnSaturation,              // x or the surface tension asked of a single phase
    criticalPoint,                // cp and its kin where (dp/drho)_T vanishes: at the critical point
    unknownProperty,
    unknownInputPair,
    unknownUnitSystem,  // a unit code that is not one of the eight
    unknownDerivative,     // a derivative's code is not three of its letters
    derivativeNotDefined,  // no finite derivative: held what it varies, T and p in two phases, x of one phase, the critical point
};

inline constexpr bool hasNumber(Outcome outcome) {
    return outcome == Outcome::ok || outcome == Outcome::extrapolated;
}

struct PropertyResult {
    double value;
    Outcome outcome;
    Cause cause = Cause::none;
};

// A typed code or name without the spaces around it, which are the typist's.
std::string_view trimmed(std::string_view text);

// A property by its name ("Cp", "cp", "CP" alike), or nothing.
std::optional<Property> propertyNamed(std::string_view name);

// An input pair by its code, either order and any case ("PH", "hp"); whether
// the caller's arguments come in the reverse of the engine's order.
struct InputPairCode {
    InputPair pair;
    bool reversed;
};
std::optional<InputPairCode> inputPairCoded(std::string_view code);

// The engine's state at two inputs in the caller's units, in the engine's
// order, with the transport properties when asked for.
struct SolvedState {
    State state;
    Transport transport;
    Cause cause = Cause::none;  // why the state has no numbers, if it has none
};
SolvedState solveState(InputPair pair, double a, double b, Units units, bool withTransport);
// An isotherm may meet one enthalpy twice; (T, h) answers the less dense
// state, this the denser one (the same where there is only one).
SolvedState solveDenserStateOfTH(double T, double h, Units units, bool withTransport);
// Both saturated phases from one phase equilibrium at a temperature (pair TX)
// or a pressure (PX), in the caller's units: each the same state as the pair
// answers at x = 0 and x = 1, for the cost of one equilibrium.
struct SaturatedPhases {
    SolvedState liquid;
    SolvedState vapour;
};
SaturatedPhases solveSaturatedPhases(InputPair pair, double given, Units units, bool withTransport);

// An input's value between the caller's units and the engine's (a volume as
// specific volume in m3/kg, a fraction as it is): how a state's inputs are
// read, and how a page converts what was typed when the unit system changes.
double inputToInternal(const InputInfo& input, double x, Units units);
double inputInUnits(const InputInfo& input, double internal, Units units);

// A value in the engine's units in the caller's, for a property's quantity.
double answerInUnits(Quantity quantity, double internal, Units units);

// Whether a property needs the transport correlations.
bool needsTransport(Property property);

// One property of a solved state, in the caller's units; a unit code that is
// not one of the eight answers unknownUnitSystem (the worksheet functions read
// such a code as the fallback system instead, as they always have).
PropertyResult propertyOfState(const SolvedState& solved, Property property, Units units);

// One property at two inputs: what the per-property functions answer.
PropertyResult propertyOf(Property property, InputPair pair, double a, double b, Units units);
// The same with the pair as its text code, the arguments in the code's order.
PropertyResult propertyOf(Property property, std::string_view pairCode, double a, double b,
                          Units units);
// The same with the output and both inputs by name: PropertyOf("Cp", "P", 10, "H", 250, 1).
PropertyResult propertyByName(std::string_view output, std::string_view firstName, double first,
                              std::string_view secondName, double second, Units units);

// Partial derivatives, by three letters: of, with respect to, held constant
// ("DPH" is (dD/dP) at constant H). The letters are the state's variables in
// StateVariable's order (properties/property_list.h), in any case; X, the
// vapour fraction, only on the saturation line and in two phases.
inline constexpr char derivativeLetters[] = KORVA_DERIVATIVE_LETTERS;

struct DerivativeCode {
    StateVariable of;
    StateVariable withRespectTo;
    StateVariable heldConstant;
};
std::optional<DerivativeCode> derivativeCoded(std::string_view code);
// The code's derivative as a sentence names it: "(dD/dP) at constant H".
std::string derivativeName(const DerivativeCode& code);

// A derivative's value in the engine's units in the caller's: the unit of
// its numerator over that of its denominator, as differences (a temperature
// difference has no offset, nor has a gauge pressure's).
double derivativeInUnits(const DerivativeCode& code, double internal, Units units);

// One derivative of a solved state, in the caller's units: a single phase's
// own, the mixture's along the saturation line in two phases (see
// states/partial_derivatives.h); notDefined with derivativeNotDefined where
// no finite one exists.
PropertyResult derivativeOfState(const SolvedState& solved, const DerivativeCode& code, Units units);

// DerivativeOf("PH", 10, 250, "DPH", 1): the pair as its text code, the
// arguments in the code's order.
PropertyResult derivativeOf(std::string_view pairCode, double a, double b, std::string_view derivativeCode,
                            Units units);
// The same by the codes, a and b in the pair's order: what a binding that
// already holds the codes calls, with no text to read again.
PropertyResult derivativeOf(InputPair pair, double a, double b, const DerivativeCode& code, Units units);

}  // namespace korva
