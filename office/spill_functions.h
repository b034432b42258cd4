#pragma once

#include "worksheet/function_list.h"
#include "worksheet/property_list.h"

// The Office add-in's two functions that answer a whole range (a spilled
// array): a state's every property, and a saturation table. The native
// companion has no such functions: the host facts it is built on pass a
// number, a text or an error back, never an array.
namespace korva {

struct SpillArgument {
    const char* name;
    const char* help;
    bool isText;
    bool optional;
};

struct SpillFunction {
    const char* name;
    const char* help;
    SpillArgument arguments[6];
};

inline constexpr SpillFunction spillFunctions[] = {
    {"StateOf",
     "every property of the state: names in the first column, values beside them",
     {{KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP, true, false},
      {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP, false, false},
      {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP, false, false},
      {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, false, false},
      {"across", "TRUE or 1 for names in the first row, values below them", false, true},
      {}}},
    {"SaturationTable",
     "the saturated liquid and vapour from the equation's own equilibrium, one row a step",
     {{"along", "T for steps in temperature, P for steps in pressure", true, false},
      {"from", "first temperature or pressure", false, false},
      {"to", "last temperature or pressure", false, false},
      {"step", "step between rows (at most 1000 rows)", false, false},
      {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, false, false},
      {}}},
};

}  // namespace korva
