#pragma once

#include <string>

// The property ufuncs' names and docstrings, from korva.h's lists (property
// and input-pair codes as korva.h numbers them).
namespace korva::python {

// "Cp_PH": the property's name and the pair's code. Not "CpOfPH": eleven of
// those would differ from a worksheet function (HofTP and HOfTP) only in case,
// and a typo would silently switch to the other family's solver.
std::string propertyUfuncName(int property, int pair);

// "Cp_PH(P, H, units)"
std::string propertySignatureOf(int property, int pair);

// The docstring of a property ufunc: its signature, the help texts and the
// description from the one list, and for every unit code the units of the
// inputs and of the result.
std::string propertyDocstringOf(int property, int pair);

}  // namespace korva::python
