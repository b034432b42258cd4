#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// solve_states(function, pair, a, b, units, properties): the engine's state
// at every element of a, b and units (arrays of one shape, in the pair's
// order), each solved once, and each property of `properties` (indices into
// the property table) of it. Answers (values, outcomes): a float64 array
// and a uint8 array of outcome codes, each of shape (len(properties),
// *a.shape), and the phase and the state's own outcome of each element, uint8
// arrays of a's shape. `function` names the Python function in the messages.
// Split across threads without the GIL, as the ufuncs are.
PyObject* solveStates(PyObject* module, PyObject* arguments);

// solve_saturations(function, by_pressure, given, units): the equation's own
// phase equilibrium at each temperature (or pressure) of `given` in the unit
// system of each code (arrays of one shape), as korva_saturation answers it.
// Answers (liquid, vapour, statuses): every property of the saturated liquid
// and of the saturated vapour in list order, float64 of shape
// (property count, *shape), in the caller's units; the row's outcome code,
// uint8.
PyObject* solveSaturations(PyObject* module, PyObject* arguments);

}  // namespace korva::python
