#pragma once

#include <string>

#include "properties/property_functions.h"

namespace korva::python {

// "Cp_PH": the property's name and the pair's code. Not "CpOfPH": eleven of
// those would differ from a worksheet function (HofTP and HOfTP) only in case,
// and a typo would silently switch to the other family's solver.
std::string propertyUfuncName(Property property, InputPair pair);

// "Cp_PH(P, H, units)"
std::string propertySignatureOf(Property property, InputPair pair);

// The docstring of a property ufunc: its signature, the help texts and the
// description from the one list, and for every unit code the units of the
// inputs and of the result.
std::string propertyDocstringOf(Property property, InputPair pair);

}  // namespace korva::python
