#pragma once

#include <cstdint>

#include "worksheet/function_list.h"
#include "addin/spreadsheet_abi.h"

// The worksheet functions as the host calls them, exported under
// exactly their names: the state values, then the unit-system code, and the
// address of the one static result record as the answer.
extern "C" {
// The macros' arguments are names of functions and parameters, which
// parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVA_EXPORT_ONE(name, help, description, result, a, aHelp, aQuantity) \
    KORVA_EXPORT XLOPER* KORVA_CALL name(double a, std::int32_t units);
#define KORVA_EXPORT_TWO(name, help, description, result, a, aHelp, aQuantity, b, bHelp, bQuantity) \
    KORVA_EXPORT XLOPER* KORVA_CALL name(double a, double b, std::int32_t units);
// NOLINTEND(bugprone-macro-parentheses)
KORVA_WORKSHEET_FUNCTIONS(KORVA_EXPORT_ONE, KORVA_EXPORT_TWO)
#undef KORVA_EXPORT_ONE
#undef KORVA_EXPORT_TWO
}

namespace korva {

// The exports by name, in the order of the function list: for the host-side
// tests, the fuzz targets and the Calc test's reference, which call what the
// host calls.
struct WorksheetExport {
    const char* name;
    XLOPER*(KORVA_CALL* one)(double, std::int32_t);          // set for one-state functions
    XLOPER*(KORVA_CALL* two)(double, double, std::int32_t);  // set for two-state functions
};

#define KORVA_EXPORT_ROW_ONE(name, ...) WorksheetExport{#name, &::name, nullptr},
#define KORVA_EXPORT_ROW_TWO(name, ...) WorksheetExport{#name, nullptr, &::name},
inline constexpr WorksheetExport worksheetExports[] = {
    KORVA_WORKSHEET_FUNCTIONS(KORVA_EXPORT_ROW_ONE, KORVA_EXPORT_ROW_TWO)};
#undef KORVA_EXPORT_ROW_ONE
#undef KORVA_EXPORT_ROW_TWO

}  // namespace korva
