#pragma once

#include <array>
#include <cstddef>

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
                     "%s(): argument '%s' must be an integer unit-system code (0-7), not %U%s; "
                     "pass an int or an integer array such as korva.K_KPA_KJ",
                     function, argument, dtype, hint);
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

// Loops for unit codes as int32 (the worksheet's own), int64 (Python ints)
// and uint64, which no signed type holds; smaller integers cast to int32.
inline constexpr std::size_t loopCount = 3;

// The type codes of each loop: the states as float64, the unit code, the
// float64 result.
template <std::size_t States>
constexpr std::array<char, loopCount*(States + 2)> typesOf() {
    constexpr std::array<char, loopCount> codes = {NPY_INT32, NPY_INT64, NPY_UINT64};
    std::array<char, loopCount*(States + 2)> types{};
    for (std::size_t loop = 0; loop < loopCount; ++loop) {
        const std::size_t row = loop * (States + 2);
        for (std::size_t k = 0; k < States; ++k) {
            types[row + k] = NPY_DOUBLE;
        }
        types[row + States] = codes[loop];
        types[row + States + 1] = NPY_DOUBLE;
    }
    return types;
}

}  // namespace korva::python
