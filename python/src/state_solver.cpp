#include "python/src/state_solver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "python/src/parallel_for.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/worksheet_loops.h"
#include "worksheet/function_table.h"
#include "worksheet/property_functions.h"

namespace korva::python {

namespace {

struct Arrays {
    const double* a;
    const double* b;
    const void* codes;
    double* values;
    std::uint8_t* outcomes;
    std::size_t n;
};

template <class Code>
void solveAll(InputPair pair, const std::vector<Property>& properties, const Arrays& arrays) {
    const bool withTransport = std::any_of(properties.begin(), properties.end(), needsTransport);
    const auto* codes = static_cast<const Code*>(arrays.codes);
    const std::size_t n = arrays.n;
    FloatingPointFlagsKept kept;
    parallelFor(n, threadSetting(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const UnitSystem units = unitSystemOfCode(codes[i]);
            const SolvedState solved =
                solveState(pair, arrays.a[i], arrays.b[i], units, withTransport);
            for (std::size_t j = 0; j < properties.size(); ++j) {
                const PropertyResult result = propertyOfState(solved, properties[j], units);
                arrays.values[j * n + i] = result.value;
                arrays.outcomes[j * n + i] = static_cast<std::uint8_t>(result.outcome);
            }
        }
    });
}

// The argument as a C-contiguous array, float64 for an input and int64 or
// uint64 for the unit code (input nullptr), or nullptr with the TypeError
// set when its dtype is not one the ufuncs accept.
PyArrayObject* contiguous(PyObject* argument, const char* function, const InputInfo* input) {
    if (!PyArray_Check(argument)) {
        PyErr_Format(PyExc_TypeError, "%s(): expected an ndarray, not %s", function,
                     Py_TYPE(argument)->tp_name);
        return nullptr;
    }
    auto* array = reinterpret_cast<PyArrayObject*>(argument);
    PyArray_Descr* descr = PyArray_DESCR(array);
    int type = NPY_DOUBLE;
    if (input == nullptr) {
        if (!acceptableUnitCode(descr)) {
            refuseArgument(function, unitsArgumentName, unitsArgumentHelp, true, descr);
            return nullptr;
        }
        // Every code keeps its value: uint64 as itself, every other integer as int64.
        type = descr->kind == 'u' && descr->elsize == 8 ? NPY_UINT64 : NPY_INT64;
    } else if (!acceptableState(descr)) {
        const std::string letter{input->letter};
        refuseArgument(function, letter.c_str(), input->help, false, descr);
        return nullptr;
    }
    return reinterpret_cast<PyArrayObject*>(
        PyArray_FROMANY(argument, type, 0, 0, NPY_ARRAY_CARRAY_RO));
}

bool sameShape(PyArrayObject* x, PyArrayObject* y) {
    return PyArray_NDIM(x) == PyArray_NDIM(y) &&
           std::equal(PyArray_DIMS(x), PyArray_DIMS(x) + PyArray_NDIM(x), PyArray_DIMS(y));
}

bool propertiesOf(PyObject* sequence, std::vector<Property>& properties) {
    PyObject* items = PySequence_Fast(sequence, "solve_states(): properties must be a sequence");
    if (items == nullptr) {
        return false;
    }
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(items);
    for (Py_ssize_t k = 0; k < count; ++k) {
        const long index = PyLong_AsLong(PySequence_Fast_GET_ITEM(items, k));
        if (index == -1 && PyErr_Occurred() != nullptr) {
            Py_DECREF(items);
            return false;
        }
        if (index < 0 || static_cast<std::size_t>(index) >= propertyList.size()) {
            PyErr_Format(PyExc_ValueError, "solve_states(): no property %ld in the table", index);
            Py_DECREF(items);
            return false;
        }
        properties.push_back(propertyList[static_cast<std::size_t>(index)].property);
    }
    Py_DECREF(items);
    return true;
}

// (values, outcomes) for arrays of one shape, the codes int64 or uint64.
PyObject* solved(InputPair pair, const std::vector<Property>& properties, PyArrayObject* a,
                 PyArrayObject* b, PyArrayObject* codes) {
    std::vector<npy_intp> shape{static_cast<npy_intp>(properties.size())};
    shape.insert(shape.end(), PyArray_DIMS(a), PyArray_DIMS(a) + PyArray_NDIM(a));
    const int dimensions = static_cast<int>(shape.size());
    PyObject* values = PyArray_SimpleNew(dimensions, shape.data(), NPY_DOUBLE);
    if (values == nullptr) {
        return nullptr;
    }
    PyObject* outcomes = PyArray_SimpleNew(dimensions, shape.data(), NPY_UINT8);
    if (outcomes == nullptr) {
        Py_DECREF(values);
        return nullptr;
    }
    const Arrays arrays{
        static_cast<const double*>(PyArray_DATA(a)),
        static_cast<const double*>(PyArray_DATA(b)),
        PyArray_DATA(codes),
        static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(values))),
        static_cast<std::uint8_t*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(outcomes))),
        static_cast<std::size_t>(PyArray_SIZE(a))};
    const bool unsignedCodes = PyArray_TYPE(codes) == NPY_UINT64;
    PyThreadState* released = PyEval_SaveThread();
    if (unsignedCodes) {
        solveAll<std::uint64_t>(pair, properties, arrays);
    } else {
        solveAll<std::int64_t>(pair, properties, arrays);
    }
    PyEval_RestoreThread(released);
    return Py_BuildValue("(NN)", values, outcomes);
}

}  // namespace

PyObject* solveStates(PyObject* /*module*/, PyObject* arguments) {
    const char* function = nullptr;
    Py_ssize_t pairIndex = 0;
    PyObject* aArgument = nullptr;
    PyObject* bArgument = nullptr;
    PyObject* unitsArgument = nullptr;
    PyObject* propertyIndices = nullptr;
    if (PyArg_ParseTuple(arguments, "snOOOO:solve_states", &function, &pairIndex, &aArgument,
                         &bArgument, &unitsArgument, &propertyIndices) == 0) {
        return nullptr;
    }
    if (pairIndex < 0 || static_cast<std::size_t>(pairIndex) >= inputPairList.size()) {
        return PyErr_Format(PyExc_ValueError, "solve_states(): no input pair %zd in the table",
                            pairIndex);
    }
    const InputPairInfo& pair = inputPairList[static_cast<std::size_t>(pairIndex)];
    std::vector<Property> properties;
    if (!propertiesOf(propertyIndices, properties)) {
        return nullptr;
    }
    PyArrayObject* a = contiguous(aArgument, function, &pair.first);
    PyArrayObject* b = a == nullptr ? nullptr : contiguous(bArgument, function, &pair.second);
    PyArrayObject* codes = b == nullptr ? nullptr : contiguous(unitsArgument, function, nullptr);
    PyObject* answer = nullptr;
    if (codes != nullptr && !(sameShape(a, b) && sameShape(a, codes))) {
        PyErr_Format(PyExc_ValueError,
                     "%s(): the inputs and the unit code must be broadcast to one shape first",
                     function);
    } else if (codes != nullptr) {
        answer = solved(pair.pair, properties, a, b, codes);
    }
    Py_XDECREF(a);
    Py_XDECREF(b);
    Py_XDECREF(codes);
    return answer;
}

}  // namespace korva::python
