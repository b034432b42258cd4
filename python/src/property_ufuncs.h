#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// Adds a ufunc for every property and input pair of properties/property_list.h
// to the module, named as propertyUfuncName gives ("Cp_PH"). Answers -1
// with a Python error set when one cannot be made.
int addPropertyUfuncs(PyObject* module);

}  // namespace korva::python
