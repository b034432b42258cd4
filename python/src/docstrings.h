#pragma once

#include <string>

namespace korva::python {

// The unit system's name as Python spells it (DEGC_BAR_KJ for 1), korva.h's
// identifier for the code.
std::string unitSystemName(int units);

// "0-7": the unit codes, from korva.h's count of unit systems.
std::string unitCodeRange();

// "any integer outside 0-7 acts as 7", from korva.h's count of unit systems
// and the code the worksheet functions read any other one as.
std::string outsideCodesText();

// The number of state values a worksheet function takes (korva.h's code of
// it): its arguments but the unit code.
int stateCountOf(int function);

// "HofTP(T, P, units)"
std::string signatureOf(int function);

// The docstring of a function's ufunc: its signature, the help texts the
// function wizard shows (from the one table, through korva.h) and, for every
// unit code, the units of its arguments and result.
std::string docstringOf(int function);

}  // namespace korva::python
