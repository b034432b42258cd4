// The worksheet functions under their own names: each is its core
// function, with its algorithm and bits.
#include "korva.h"
#include "worksheet/core_functions.h"
#include "worksheet/function_list.h"

extern "C" {
// NOLINTBEGIN(bugprone-macro-parentheses): names of functions and parameters
#define KORVA_C_ONE(name, help, description, result, a, ...) \
    double korva_##name(double a, int units) { return korva::name(a, units); }
#define KORVA_C_TWO(name, help, description, result, a, aHelp, aQuantity, b, ...) \
    double korva_##name(double a, double b, int units) { return korva::name(a, b, units); }
// NOLINTEND(bugprone-macro-parentheses)
KORVA_WORKSHEET_FUNCTIONS(KORVA_C_ONE, KORVA_C_TWO)
#undef KORVA_C_ONE
#undef KORVA_C_TWO
}
