#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "companion/array_functions.h"
#include "worksheet/function_table.h"
#include "properties/property_functions.h"
#include "properties/property_list.h"

namespace korva {

// Every function the Calc component offers, as data made from the two lists:
// the worksheet functions (worksheet/function_list.h), then one function per property,
// PropertyOf, ReasonOf and DerivativeOf (properties/property_list.h), then the
// companion's two array functions (companion/array_functions.h). The interface,
// the methods that answer it and the texts of the function wizard are all made from here.

// How Calc hands one argument over: a text, a double, the unit code as a
// 32-bit integer, or a number that may be left out (an any, empty when it is).
enum class CalcArgumentType { text, number, units, optionalNumber };

struct CalcArgument {
    const char* name;
    const char* help;
    CalcArgumentType type;
};

// Which core function answers a call.
enum class CalcAnswer {
    worksheetFunction,  // the worksheet functions function of the same name
    property,           // propertyOf(property, inputs, a, b, units)
    propertyByName,     // propertyByName(output, input1, value1, input2, value2, units)
    derivative,         // derivativeOf(inputs, a, b, derivative, units)
    reason,             // a text: reasonOfPropertyOf with PropertyOf's arguments
    stateArray,         // a range: stateCells(inputs, a, b, units, across)
    saturationArray,    // a range: saturationCells(along, from, to, step, units)
};

struct CalcFunction {
    const char* name;
    const char* help;
    CalcAnswer answer;
    Property property;  // the property a CalcAnswer::property function answers
    int argumentCount;
    std::array<CalcArgument, 6> arguments;
};

// PropertyOf's own arguments. They belong beside the other argument texts in
// properties/property_list.h and move there once that list has them.
inline constexpr std::array<CalcArgument, 6> propertyByNameArguments = {{
    {"output", "name of the property to compute, e.g. Cp", CalcArgumentType::text},
    {"input1", "letter of the first input, e.g. P", CalcArgumentType::text},
    {"value1", "value of the first input", CalcArgumentType::number},
    {"input2", "letter of the second input, e.g. H", CalcArgumentType::text},
    {"value2", "value of the second input", CalcArgumentType::number},
    {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, CalcArgumentType::units},
}};

// The arguments of every one-property function: the pair's code, both inputs, units.
inline constexpr std::array<CalcArgument, 6> propertyArguments = {{
    {KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP, CalcArgumentType::text},
    {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP, CalcArgumentType::number},
    {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP, CalcArgumentType::number},
    {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, CalcArgumentType::units},
    {},
    {},
}};

// DerivativeOf's: the pair's code, both inputs, the derivative's letters, units.
inline constexpr std::array<CalcArgument, 6> derivativeArguments = {{
    {KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP, CalcArgumentType::text},
    {KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP, CalcArgumentType::number},
    {KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP, CalcArgumentType::number},
    {KORVA_DERIVATIVE_ARGUMENT_NAME, KORVA_DERIVATIVE_ARGUMENT_HELP, CalcArgumentType::text},
    {KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP, CalcArgumentType::units},
    {},
}};

#define KORVA_PROPERTY_FUNCTION_NAME(name, ...) #name KORVA_PROPERTY_FUNCTION_SUFFIX,
inline constexpr std::array<const char*, propertyList.size()> propertyFunctionNames = {
    KORVA_PROPERTIES(KORVA_PROPERTY_FUNCTION_NAME)};
#undef KORVA_PROPERTY_FUNCTION_NAME

inline constexpr std::size_t calcFunctionCount =
    worksheetFunctions.size() + propertyList.size() + 3 + std::size(arrayFunctions);

// An array function's arguments as Calc hands them over.
inline constexpr std::array<CalcArgument, 6> arrayArgumentsOf(const ArrayFunction& f) {
    std::array<CalcArgument, 6> arguments{};
    for (int k = 0; k < arrayArgumentCount(f); ++k) {
        const ArrayArgument& a = f.arguments[k];
        const CalcArgumentType type = a.type == typeLetterText      ? CalcArgumentType::text
                                      : a.type == typeLetterInteger ? CalcArgumentType::units
                                      : a.optional                  ? CalcArgumentType::optionalNumber
                                                                    : CalcArgumentType::number;
        arguments[static_cast<std::size_t>(k)] = {a.name, a.help, type};
    }
    return arguments;
}

inline constexpr std::array<CalcFunction, calcFunctionCount> calcFunctionsOf() {
    std::array<CalcFunction, calcFunctionCount> functions{};
    std::size_t n = 0;
    for (const WorksheetFunction& f : worksheetFunctions) {
        CalcFunction& calc = functions[n++];
        calc = {f.name, f.help, CalcAnswer::worksheetFunction, Property{}, f.argumentCount(), {}};
        for (int k = 0; k < f.argumentCount(); ++k) {
            const bool units = k == f.stateCount;
            calc.arguments[static_cast<std::size_t>(k)] = {
                f.argumentName(k), f.argumentHelp(k),
                units ? CalcArgumentType::units : CalcArgumentType::number};
        }
    }
    for (std::size_t p = 0; p < propertyList.size(); ++p) {
        functions[n++] = {propertyFunctionNames[p], propertyList[p].help, CalcAnswer::property,
                          propertyList[p].property, 4, propertyArguments};
    }
    functions[n++] = {KORVA_GENERAL_FUNCTION_NAME, KORVA_GENERAL_FUNCTION_HELP,
                      CalcAnswer::propertyByName, Property{}, 6, propertyByNameArguments};
    functions[n++] = {KORVA_REASON_FUNCTION_NAME, KORVA_REASON_FUNCTION_HELP, CalcAnswer::reason, Property{}, 6,
                      propertyByNameArguments};
    functions[n++] = {KORVA_DERIVATIVE_FUNCTION_NAME, KORVA_DERIVATIVE_FUNCTION_HELP, CalcAnswer::derivative,
                      Property{}, 5, derivativeArguments};
    for (const ArrayFunction& f : arrayFunctions) {
        const bool state = std::string_view(f.name) == "StateOf";
        functions[n++] = {f.name, f.help, state ? CalcAnswer::stateArray : CalcAnswer::saturationArray, Property{},
                          arrayArgumentCount(f), arrayArgumentsOf(f)};
    }
    return functions;
}

inline constexpr std::array<CalcFunction, calcFunctionCount> calcFunctions = calcFunctionsOf();

// The function of that name, ASCII letters compared without case as Calc
// compares function names; nullptr when there is none.
const CalcFunction* findFunctionIgnoringCase(std::string_view name);

}  // namespace korva
