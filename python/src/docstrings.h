#pragma once

#include <string>

#include "worksheet/function_table.h"

namespace korva::python {

// The unit system's name as Python spells it: DEGC_BAR_KJ for 1.
std::string unitSystemName(int units);

// "HofTP(T, P, units)"
std::string signatureOf(const WorksheetFunction& f);

// The docstring of a function's ufunc: its signature, the help texts the
// function wizard shows (from the one table) and, for every unit code, the
// units of its arguments and result.
std::string docstringOf(const WorksheetFunction& f);

}  // namespace korva::python
