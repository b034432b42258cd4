#pragma once

#include "python/src/numpy_api.h"

namespace korva::python {

// Adds a ufunc per input pair of properties/property_list.h answering partial
// derivatives, Derivative_PH(a, b, derivative, units), the derivative's
// three letters given as derivative_coded's number, so that one array of
// states may ask several derivatives by broadcasting. Answers -1 with a
// Python error set when one cannot be made.
int addDerivativeUfuncs(PyObject* module);

// derivative_coded(text): the number a derivative ufunc takes for three
// letters ("DPH"), or None for a text that names no derivative.
PyObject* derivativeCoded(PyObject* module, PyObject* code);

// The sentence a host shows for one DerivativeOf call:
// reason_of_derivative_call(inputs, a, b, derivative, units).
PyObject* reasonOfDerivativeCallText(PyObject* module, PyObject* args);

}  // namespace korva::python
