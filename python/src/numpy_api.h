#pragma once

// NumPy's C API for every file of the module. The API is a table of
// pointers that the module's init imports once (import_array, import_umath);
// the other files share that table under one name instead of each keeping an
// empty copy of their own. module.cpp, which imports it, defines
// KORVA_IMPORTS_NUMPY before including this.
//
// Python's stable ABI of 3.11, so that one module serves every CPython from
// 3.11 on; NumPy's API as of 1.23, so that a module built against NumPy 2's
// headers also runs with NumPy 1.23 to 1.26 (NumPy's own rule for its headers).
#define Py_LIMITED_API 0x030B0000
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define NPY_TARGET_VERSION NPY_1_23_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL korva_python_array_api
#define PY_UFUNC_UNIQUE_SYMBOL korva_python_ufunc_api
#ifndef KORVA_IMPORTS_NUMPY
#define NO_IMPORT_ARRAY
#define NO_IMPORT_UFUNC
#endif
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>
// The element size moved out of the descriptor's struct in NumPy 2; its
// accessor, defined here for NumPy 1.x's headers (the offline build).
#if NPY_ABI_VERSION < 0x02000000
#define PyDataType_ELSIZE(descr) ((descr)->elsize)
#endif
