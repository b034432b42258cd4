/*
 * Exposes the worksheet function table to the module's host by index: a count, each function's
 * name, help and result quantity, its arguments' names and help, and a call. Every accessor looks
 * the index up through functionAt. An out-of-range index gets a neutral answer instead: an empty
 * string, -1, 0 or NaN. Callers can therefore walk functions 0..count-1, then arguments
 * 0..argumentCount-1.
 */
#include <cstddef>
#include <limits>

#include "webassembly/module_exports.h"
#include "worksheet/function_table.h"

using namespace korva;

namespace {

const WorksheetFunction* functionAt(int function) {
    return function >= 0 && static_cast<std::size_t>(function) < worksheetFunctions.size()
               ? &worksheetFunctions[static_cast<std::size_t>(function)]
               : nullptr;
}

}  // namespace

int korva_worksheet_function_count() { return static_cast<int>(worksheetFunctions.size()); }
const char* korva_worksheet_function_name(int function) {
    const WorksheetFunction* f = functionAt(function);
    return f != nullptr ? f->name : "";
}
const char* korva_worksheet_function_help(int function) {
    const WorksheetFunction* f = functionAt(function);
    return f != nullptr ? f->help : "";
}
int korva_worksheet_function_result_quantity(int function) {
    const WorksheetFunction* f = functionAt(function);
    // The result quantity crosses as its integer value, and -1 marks an unknown function.
    return f != nullptr ? static_cast<int>(f->result) : -1;
}
int korva_worksheet_argument_count(int function) {
    const WorksheetFunction* f = functionAt(function);
    return f != nullptr ? f->argumentCount() : 0;
}
const char* korva_worksheet_argument_name(int function, int argument) {
    const WorksheetFunction* f = functionAt(function);
    // argumentCount includes the trailing unit code. For a two-state function, argument 2 answers
    // the units argument's name and argument 3 answers an empty string.
    return f != nullptr && argument >= 0 && argument < f->argumentCount() ? f->argumentName(argument) : "";
}
const char* korva_worksheet_argument_help(int function, int argument) {
    const WorksheetFunction* f = functionAt(function);
    return f != nullptr && argument >= 0 && argument < f->argumentCount() ? f->argumentHelp(argument) : "";
}

double korva_worksheet_call(int function, double a, double b, std::int32_t units) {
    const WorksheetFunction* f = functionAt(function);
    if (f == nullptr) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Both states are always passed, but a one-state function reads only states[0], so b is
    // ignored for it.
    const double states[2] = {a, b};
    return (*f)(states, units);
}
