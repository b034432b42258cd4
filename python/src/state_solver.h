#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// solve_states(function, pair, a, b, units, properties): the engine's state
// at every element of a, b and units (arrays of one shape, in the pair's
// order), each solved once, and each property of `properties` (indices into
// the property table) of it. Answers (values, outcomes): a float64 array
// and a uint8 array of outcome codes, each of shape (len(properties),
// *a.shape). `function` names the Python function in the messages. Split
// across threads without the GIL, as the ufuncs are.
PyObject* solveStates(PyObject* module, PyObject* arguments);

}  // namespace korva::python
