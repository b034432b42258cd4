#pragma once

#include <string>

#include "worksheet/property_functions.h"

namespace korva::python {

// "CpOfPH": the property's spreadsheet function with the pair's code.
std::string propertyUfuncName(Property property, InputPair pair);

// "CpOfPH(P, H, units)"
std::string propertySignatureOf(Property property, InputPair pair);

// The docstring of a property ufunc: its signature, the help texts and the
// description from the one list, and for every unit code the units of the
// inputs and of the result.
std::string propertyDocstringOf(Property property, InputPair pair);

}  // namespace korva::python
