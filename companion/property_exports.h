#pragma once

#include <cstdint>
#include <string_view>

#include "companion/array_functions.h"
#include "properties/list_types.h"
#include "properties/property_list.h"
#include "addin/spreadsheet_abi.h"

// The companion add-in's functions as the host calls them, exported under
// exactly their names: one per property of the list, <Name>Of(inputs, a, b,
// units), PropertyOf(output, input1, value1, input2, value2, units) and
// DerivativeOf(inputs, a, b, derivative, units). Each
// answers the address of the companion's one static record: the number, or
// the error value of the outcome. ReasonOf, with PropertyOf's arguments,
// answers the reason as a text in that record; StateOf and SaturationTable
// answer an array record the add-in allocates, which the host hands back to
// xlAutoFree.
extern "C" {
// The macro's argument is part of a function's name, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVA_PROPERTY_EXPORT(name, ...) \
    KORVA_EXPORT XLOPER* KORVA_CALL name##Of(HostText inputs, double a, double b, std::int32_t units);
// NOLINTEND(bugprone-macro-parentheses)
KORVA_PROPERTIES(KORVA_PROPERTY_EXPORT)
#undef KORVA_PROPERTY_EXPORT
KORVA_EXPORT XLOPER* KORVA_CALL PropertyOf(HostText output, HostText input1, double value1,
                                           HostText input2, double value2, std::int32_t units);
KORVA_EXPORT XLOPER* KORVA_CALL DerivativeOf(HostText inputs, double a, double b, HostText derivative,
                                             std::int32_t units);
KORVA_EXPORT XLOPER* KORVA_CALL ReasonOf(HostText output, HostText input1, double value1, HostText input2,
                                         double value2, std::int32_t units);
KORVA_EXPORT XLOPER* KORVA_CALL StateOf(HostText inputs, double a, double b, std::int32_t units, double across);
KORVA_EXPORT XLOPER* KORVA_CALL SaturationTable(HostText along, double from, double to, double step,
                                                std::int32_t units);
KORVA_EXPORT void KORVA_CALL xlAutoFree(XLOPER* record);
}

namespace korva {

using PropertyEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t);
using GeneralPropertyEntry = XLOPER*(KORVA_CALL*)(HostText, HostText, double, HostText, double,
                                                  std::int32_t);
using DerivativeEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, HostText, std::int32_t);
using StateArrayEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t, double);
using SaturationArrayEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, double, std::int32_t);
using AutoFreeEntry = void(KORVA_CALL*)(XLOPER*);

// The per-property exports in the order of the property list: for the
// registration table, the tests and the fuzz target.
struct PropertyExport {
    const char* name;  // the property's name followed by "Of"
    Property property;
    PropertyEntry entry;
};

#define KORVA_PROPERTY_EXPORT_ROW(name, ...) \
    PropertyExport{#name KORVA_PROPERTY_FUNCTION_SUFFIX, Property::name, &::name##Of},
inline constexpr PropertyExport propertyExports[] = {KORVA_PROPERTIES(KORVA_PROPERTY_EXPORT_ROW)};
#undef KORVA_PROPERTY_EXPORT_ROW

inline constexpr const char* generalFunctionName = KORVA_GENERAL_FUNCTION_NAME;
inline constexpr GeneralPropertyEntry generalPropertyEntry = &::PropertyOf;
inline constexpr const char* derivativeFunctionName = KORVA_DERIVATIVE_FUNCTION_NAME;
inline constexpr DerivativeEntry derivativeEntry = &::DerivativeOf;
inline constexpr const char* reasonFunctionName = KORVA_REASON_FUNCTION_NAME;

// The exported symbols are spelt in code; the names registered come from the
// list. They must be the same.
#define KORVA_STRING(text) #text
#define KORVA_SAME_EXPORT_NAME(name, ...)                                                 \
    static_assert(std::string_view(KORVA_STRING(name##Of)) ==                             \
                      std::string_view(#name KORVA_PROPERTY_FUNCTION_SUFFIX),             \
                  "the export of " #name " is not named as the list names its function");
KORVA_PROPERTIES(KORVA_SAME_EXPORT_NAME)
static_assert(std::string_view(KORVA_STRING(PropertyOf)) == KORVA_GENERAL_FUNCTION_NAME,
              "PropertyOf is not exported under the list's name of the general function");
static_assert(std::string_view(KORVA_STRING(DerivativeOf)) == KORVA_DERIVATIVE_FUNCTION_NAME,
              "DerivativeOf is not exported under the list's name of the derivative function");
static_assert(std::string_view(KORVA_STRING(ReasonOf)) == KORVA_REASON_FUNCTION_NAME,
              "ReasonOf is not exported under the list's name of the reason function");
static_assert(std::string_view(KORVA_STRING(StateOf)) == arrayFunctions[0].name &&
                  std::string_view(KORVA_STRING(SaturationTable)) == arrayFunctions[1].name,
              "the array functions are not exported under their table's names");
#undef KORVA_SAME_EXPORT_NAME
#undef KORVA_STRING

}  // namespace korva
