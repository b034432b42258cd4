#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "properties/list_types.h"
#include "properties/outcomes.h"
#include "properties/property_list.h"
#include "properties/solved_state.h"
#include "states/partial_derivatives.h"
#include "units/unit_systems.h"

namespace korva {

// The property functions as plain functions of doubles and texts, made from
// the one list in properties/property_list.h: the engine's state from a pair
// of inputs in the caller's unit system, and any property of it in that
// system. No host record and no state kept, so any number of threads may call
// them; the companion add-in, Calc, korva-host and Python all answer through
// here and so give the same bits. The types they take and answer have
// headers of their own, for hosts that need only those: the lists'
// (list_types.h), the outcomes and causes (outcomes.h) and the solved state
// (solved_state.h).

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
SolvedState solveState(InputPair pair, double a, double b, Units units, bool withTransport);
// An isotherm may meet one enthalpy twice; (T, h) answers the less dense
// state, this the denser one (the same where there is only one).
SolvedState solveDenserStateOfTH(double T, double h, Units units, bool withTransport);
// Both saturated phases from one phase equilibrium at a temperature (pair TX)
// or a pressure (PX), in the caller's units: each the same state as the pair
// answers at x = 0 and x = 1, for the cost of one equilibrium.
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
