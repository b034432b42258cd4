#pragma once

#include <string>
#include <string_view>

#include "states/state.h"
#include "properties/list_types.h"
#include "properties/solved_state.h"

namespace korva {

// Why a property function answers what it answers, said once for every host:
// the companion's error values in korva-host, Calc's errors and Python's
// korva.why all take their sentence from here.

// The cause of a state without numbers, from the inputs in the engine's
// units and order and the engine's status. Cheap checks of the inputs
// first; only where no input is at fault does it ask the engine where the
// range ends (so only a failing call pays for it).
Cause causeOfState(InputPair pair, double a, double b, Status status);

// Why a state that exists has no number for `property`.
Cause causeOfUndefined(Property property, const State& state);

// The sentence for one property of a solved state, `a` and `b` the inputs as
// the caller gave them (its units, the engine's order). Names the input or
// the limit at fault, with values in the caller's units; "ok" when a number
// comes.
std::string reasonText(const SolvedState& solved, Property property, InputPair pair, double a, double b,
                       Units units);

// The same for a call as the hosts receive it: a property function's call
// (`output` is the property's name, e.g. "Cp" for CpOf), or PropertyOf's.
std::string reasonOfCall(std::string_view output, std::string_view pairCode, double a, double b,
                         Units units);
// The same for DerivativeOf's call, `code` the derivative's three letters.
std::string reasonOfDerivativeCall(std::string_view pairCode, double a, double b, std::string_view code,
                                   Units units);
std::string reasonOfNamedCall(std::string_view output, std::string_view firstName, double first,
                              std::string_view secondName, double second, Units units);

}  // namespace korva
