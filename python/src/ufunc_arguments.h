#pragma once

#include <string>

#include "korva.h"
#include "python/src/numpy_api.h"

// What the ufuncs and korva.state accept as arguments, and the TypeError for
// anything else, naming the argument.
namespace korva::python {

// The unit code must be an integer: NumPy would otherwise truncate a float
// code under casting='unsafe' or refuse it with a message that names no
// argument. States take anything NumPy turns into a float64 without loss.
inline bool acceptableState(const PyArray_Descr* descr) {
    switch (descr->kind) {
        case 'b':
        case 'i':
        case 'u': return true;
        case 'f': return PyDataType_ELSIZE(descr) <= 8;
        default: return false;
    }
}

inline bool acceptableUnitCode(const PyArray_Descr* descr) {
    return descr->kind == 'i' || descr->kind == 'u';
}

// Raises the TypeError for an argument of `function` whose type is refused,
// and answers -1. `help` says what a state argument is; the unit code has
// its own message.
inline int refuseArgument(const char* function, const char* argument, const char* help, bool units,
                          PyArray_Descr* descr) {
    PyObject* dtype = PyObject_Str(reinterpret_cast<PyObject*>(descr));
    if (dtype == nullptr) {
        return -1;
    }
    if (units) {
        // NumPy holds a Python int beyond 64 bits as an object.
        const char* hint =
            descr->kind == 'O' ? " (a value that is not a number, or an int beyond 64 bits)" : "";
        PyErr_Format(PyExc_TypeError,
                     "%s(): argument '%s' must be an integer unit-system code (0-%d), not %U%s; "
                     "pass an int or an integer array such as korva.K_KPA_KJ",
                     function, argument, korva_unit_system_count() - 1, dtype, hint);
    } else {
        PyErr_Format(
            PyExc_TypeError,
            "%s(): argument '%s' (%s) must be a real number or an array of real numbers, not %U; "
            "convert it with numpy.asarray(..., dtype=float)",
            function, argument, help, dtype);
    }
    Py_DECREF(dtype);
    return -1;
}

// The unit code of a ufunc or korva.state refused: the argument as korva.h
// names it for the property functions.
inline int refuseUnitCode(const char* function, PyArray_Descr* descr) {
    return refuseArgument(function, korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME),
                          korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_HELP), true, descr);
}

// The state `input` (0 or 1) of an input pair refused, named by its letter.
inline int refusePairInput(const char* function, int pair, int input, PyArray_Descr* descr) {
    const std::string letter{korva_input_pair_name(pair)[input]};
    return refuseArgument(function, letter.c_str(), korva_input_pair_help(pair, input), false, descr);
}

}  // namespace korva::python
