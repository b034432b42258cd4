#include "addin/worksheet_exports.h"

#include "worksheet/core_functions.h"
#include "addin/result_record.h"

using namespace korva;

// Each export is its core function, answered through the result record.
// The macros' arguments are names of functions and parameters, which
// parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVA_EXPORT_ONE(name, help, description, result, a, aHelp, aQuantity)            \
    XLOPER* KORVA_CALL name(double a, std::int32_t units) {                  \
        return setResultNumber(korva::name(a, units));                       \
    }
#define KORVA_EXPORT_TWO(name, help, description, result, a, aHelp, aQuantity, b, bHelp, bQuantity) \
    XLOPER* KORVA_CALL name(double a, double b, std::int32_t units) {                  \
        return setResultNumber(korva::name(a, b, units));                              \
    }
// NOLINTEND(bugprone-macro-parentheses)
KORVA_WORKSHEET_FUNCTIONS(KORVA_EXPORT_ONE, KORVA_EXPORT_TWO)
