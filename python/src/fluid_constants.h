#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// fluid_constants(units): the fluid's constants read from the engine's own
// headers (the published ones, the equation's critical point, its range) in
// the unit system of `units`: ((name, value, unit symbol, description), ...).
PyObject* fluidConstants(PyObject* module, PyObject* units);

}  // namespace korva::python
