#pragma once

#include "python/src/numpy_api.h"

// The one list of properties/property_list.h as Python sees it, and the
// parsing of its names and codes, so that Python keeps no copy of either.
namespace korva::python {

// ((name, function, help, description, (unit symbol per unit code),
//   (ufunc name per input pair)), ...) in the list's order.
PyObject* propertyTable(PyObject* module, PyObject* unused);

// {"suffix": "Of", "general": (name, help), "arguments": ((name, help) of
//  the pair's code, the first input, the second, the unit code)}: the texts
// of the spreadsheet form CpOf("PH", a, b, units) and of PropertyOf.
PyObject* propertyFunctionTexts(PyObject* module, PyObject* unused);

// ((letter, help, (unit symbol per unit code)), ...)
PyObject* inputTable(PyObject* module, PyObject* unused);

// ((code, first letter, second letter), ...) with the letters in the engine's order.
PyObject* inputPairTable(PyObject* module, PyObject* unused);

// ((name, text, has a number), ...) in the order of the outcome codes.
PyObject* outcomeTable(PyObject* module, PyObject* unused);
// The sentence a host shows for one call: its cause, named in the caller's units.
PyObject* reasonOfCallText(PyObject* module, PyObject* args);

// The engine's phases by code: ("none", "liquid", ...).
PyObject* phaseTable(PyObject* module, PyObject* unused);

// input_pair_coded(code): (index into the pair table, whether the code is
// reversed), or None for a code that is not a pair.
PyObject* inputPairCoded(PyObject* module, PyObject* code);

// property_named(name): the index into the property table, or None.
PyObject* propertyNamed(PyObject* module, PyObject* name);

}  // namespace korva::python
