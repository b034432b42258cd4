#pragma once

// NumPy's C API for every file of the module. The API is a table of
// pointers that the module's init imports once (import_array, import_umath);
// the other files share that table under one name instead of each keeping an
// empty copy of their own. module.cpp, which imports it, defines
// KORVA_IMPORTS_NUMPY before including this.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL korva_python_array_api
#define PY_UFUNC_UNIQUE_SYMBOL korva_python_ufunc_api
#ifndef KORVA_IMPORTS_NUMPY
#define NO_IMPORT_ARRAY
#define NO_IMPORT_UFUNC
#endif
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>
