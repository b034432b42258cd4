#pragma once

#include "worksheet/function_list.h"
#include "units/unit_systems.h"

namespace korva {

// The worksheet functions as plain functions of doubles: each takes
// its state values in the caller's unit system and answers the result in
// that system. No host record and no state, so any number of threads may call
// them at once; the add-in's exports hand the same numbers to the host
// through its record (addin/worksheet_exports.h).
// The macros' arguments are names of functions and parameters, which
// parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVA_DECLARE_ONE(name, help, description, result, a, aHelp, aQuantity) double name(double a, UnitSystem units);
#define KORVA_DECLARE_TWO(name, help, description, result, a, aHelp, aQuantity, b, bHelp, bQuantity) \
    double name(double a, double b, UnitSystem units);
// NOLINTEND(bugprone-macro-parentheses)
KORVA_WORKSHEET_FUNCTIONS(KORVA_DECLARE_ONE, KORVA_DECLARE_TWO)
#undef KORVA_DECLARE_ONE
#undef KORVA_DECLARE_TWO

}  // namespace korva
