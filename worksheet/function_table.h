#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "worksheet/core_functions.h"
#include "worksheet/function_list.h"
#include "units/unit_systems.h"

namespace korva {

// The worksheet functions as data, made from the one list in
// worksheet/function_list.h: what every listing, registration and binding
// reads.
struct FunctionArgument {
    const char* name;
    const char* help;
    Quantity quantity;
};

using OneStateFunction = double (*)(double, UnitSystem);
using TwoStateFunction = double (*)(double, double, UnitSystem);

struct WorksheetFunction {
    const char* name;
    const char* help;         // as the function wizard shows it
    const char* description;  // a sentence for the reference
    Quantity result;
    int stateCount;  // 1 or 2; the unit code follows the states
    std::array<FunctionArgument, 2> states;
    OneStateFunction one;  // set when stateCount is 1
    TwoStateFunction two;  // set when stateCount is 2

    // Every argument in call order: the states, then the unit code.
    [[nodiscard]] constexpr int argumentCount() const { return stateCount + 1; }
    [[nodiscard]] constexpr const char* argumentName(int k) const;
    [[nodiscard]] constexpr const char* argumentHelp(int k) const;

    [[nodiscard]] double operator()(const double* stateValues, UnitSystem units) const {
        return stateCount == 1 ? one(stateValues[0], units)
                               : two(stateValues[0], stateValues[1], units);
    }
};

// The argument every function takes last.
inline constexpr const char* unitsArgumentName = KORVA_UNITS_ARGUMENT_NAME;
inline constexpr const char* unitsArgumentHelp = KORVA_UNITS_ARGUMENT_HELP;

constexpr const char* WorksheetFunction::argumentName(int k) const {
    return k < stateCount ? states[static_cast<std::size_t>(k)].name : unitsArgumentName;
}

constexpr const char* WorksheetFunction::argumentHelp(int k) const {
    return k < stateCount ? states[static_cast<std::size_t>(k)].help : unitsArgumentHelp;
}

#define KORVA_ROW_ONE(name, help, description, result, a, aHelp, aQuantity)                                     \
    WorksheetFunction{#name, help, description, Quantity::result, 1,                                            \
                      {{{#a, aHelp, Quantity::aQuantity}, {nullptr, nullptr, Quantity::result}}}, \
                      &korva::name, nullptr},
#define KORVA_ROW_TWO(name, help, description, result, a, aHelp, aQuantity, b, bHelp, bQuantity)                \
    WorksheetFunction{#name, help, description, Quantity::result, 2,                                            \
                      {{{#a, aHelp, Quantity::aQuantity}, {#b, bHelp, Quantity::bQuantity}}},     \
                      nullptr, &korva::name},
inline constexpr std::array worksheetFunctions = {
    KORVA_WORKSHEET_FUNCTIONS(KORVA_ROW_ONE, KORVA_ROW_TWO)};
#undef KORVA_ROW_ONE
#undef KORVA_ROW_TWO

// The function of that exact name, or nullptr.
inline constexpr const WorksheetFunction* findWorksheetFunction(std::string_view name) {
    for (const WorksheetFunction& f : worksheetFunctions) {
        if (name == f.name) {
            return &f;
        }
    }
    return nullptr;
}

}  // namespace korva
