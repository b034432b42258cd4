#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/function_list.h"
#include "properties/property_list.h"
#include "properties/saturation_table.h"
#include "addin/spreadsheet_abi.h"
#include "units/unit_systems.h"

// The two functions that answer a whole range: a state's every property, and
// a saturation table. The Office add-in spills them; the companion add-in
// answers them as an array record. Both lay the cells out as here.
namespace korva {

struct ArrayArgument {
    const char* name;
    const char* help;
    char type;  // a registration type letter: text, double or the 32-bit unit code
    bool optional;
};

struct ArrayFunction {
    const char* name;
    const char* help;
    ArrayArgument arguments[6];
};

inline constexpr ArrayFunction arrayFunctions[] = {
    {"StateOf",
     "every property of the state: names in the first column, values beside them",
     {{KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP, typeLetterText, false},
      {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP, typeLetterDouble, false},
      {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP, typeLetterDouble, false},
      {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, typeLetterInteger, false},
      {"across", "TRUE or 1 for names in the first row, values below them", typeLetterDouble, true},
      {}}},
    {"SaturationTable",
     "the saturated liquid and vapour from the equation's own equilibrium, one row a step",
     {{"along", "T for steps in temperature, P for steps in pressure", typeLetterText, false},
      {"from", "first temperature or pressure", typeLetterDouble, false},
      {"to", "last temperature or pressure", typeLetterDouble, false},
      {"step", KORVA_SATURATION_TABLE_STEP_HELP, typeLetterDouble, false},
      {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, typeLetterInteger, false},
      {}}},
};

inline constexpr int arrayArgumentCount(const ArrayFunction& f) {
    int n = 0;
    while (n < 6 && f.arguments[n].name != nullptr) {
        ++n;
    }
    return n;
}

// One cell: a number, a text (UTF-8) or a host error value.
struct ArrayCell {
    enum class Kind : std::uint8_t { number, text, error } kind = Kind::number;
    double number = 0;
    std::string text;
    std::uint16_t error = 0;
};

// The cells row by row; a call that has no table at all answers one error
// value (`error` not 0) and no cells.
struct ArrayAnswer {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<ArrayCell> cells;
    std::uint16_t error = 0;
};

// Every property of the state, a row each (name, value, unit), the phase
// last; `across` turns it into a column each. A property the state has no
// number for is its error value.
ArrayAnswer stateCells(std::string_view inputs, double a, double b, UnitSystem units, bool across);

// A heading row, then per step from `from` to `to` the saturation value, the
// other one of T and p, and both saturated phases' properties.
ArrayAnswer saturationCells(std::string_view along, double from, double to, double step, UnitSystem units);

}  // namespace korva
