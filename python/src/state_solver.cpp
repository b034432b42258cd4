#include "python/src/state_solver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "c_library/answered_value.h"
#include "korva.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/worksheet_loops.h"
#include "properties/property_functions.h"
#include "properties/whole_state.h"

namespace korva::python {

namespace {

struct Arrays {
    const double* a;
    const double* b;
    const void* codes;
    double* values;
    std::uint8_t* outcomes;
    std::uint8_t* phases;
    std::uint8_t* statuses;
    std::size_t n;
};

// Each state as korva_state solves it (the same whole-state function, which
// also says the phase and may take the denser (T, h) state): solved once, the
// transport correlations only when an asked property needs them, the asked
// properties into their rows.
template <class Code>
bool solveAll(InputPair pair, bool denser, const std::vector<int>& properties, const Arrays& arrays) {
    const auto* codes = static_cast<const Code*>(arrays.codes);
    const std::size_t n = arrays.n;
    std::vector<Property> asked;
    asked.reserve(properties.size());
    for (const int k : properties) {
        asked.push_back(everyProperty[static_cast<std::size_t>(k)]);
    }
    return forEachBlockOf(n, [&](std::size_t begin, std::size_t end) {
        std::array<PropertyResult, KORVA_PROPERTY_COUNT> results{};
        for (std::size_t i = begin; i < end; ++i) {
            const StateSummary summary = propertiesOfState(pair, arrays.a[i], arrays.b[i], unitSystemOfCode(codes[i]),
                                                           asked, results.data(), denser);
            for (std::size_t j = 0; j < asked.size(); ++j) {
                arrays.values[j * n + i] = korva::c_interface::answered(results[j].value);
                arrays.outcomes[j * n + i] = static_cast<std::uint8_t>(results[j].outcome);
            }
            arrays.phases[i] = static_cast<std::uint8_t>(summary.phase);
            arrays.statuses[i] = static_cast<std::uint8_t>(summary.outcome);
        }
    });
}

struct SaturationArrays {
    const double* given;
    const void* codes;
    double* liquid;  // [property][element]
    double* vapour;  // [property][element]
    std::uint8_t* statuses;
    std::size_t n;
};

// Each row as korva_saturation answers it, every property of both phases.
template <class Code>
bool saturateAll(bool byPressure, const SaturationArrays& arrays) {
    const std::size_t n = arrays.n;
    const auto* codes = static_cast<const Code*>(arrays.codes);
    return forEachBlockOf(n, [&](std::size_t begin, std::size_t end) {
        std::array<double, KORVA_PROPERTY_COUNT> liquid{};
        std::array<double, KORVA_PROPERTY_COUNT> vapour{};
        for (std::size_t i = begin; i < end; ++i) {
            const int outcome = korva_saturation(byPressure ? "P" : "T", 1, arrays.given[i], unitSystemOfCode(codes[i]),
                                                 liquid.data(), vapour.data(), nullptr, nullptr, liquid.size());
            for (std::size_t k = 0; k < liquid.size(); ++k) {
                arrays.liquid[k * n + i] = liquid[k];
                arrays.vapour[k * n + i] = vapour[k];
            }
            arrays.statuses[i] = static_cast<std::uint8_t>(outcome);
        }
    });
}

// The argument as a C-contiguous array, float64 for an input and int64 or
// uint64 for the unit code (input nullptr), or nullptr with the TypeError
// set when its dtype is not one the ufuncs accept.
PyArrayObject* contiguous(PyObject* argument, const char* function, const InputInfo* input) {
    if (!PyArray_Check(argument)) {
        PyObject* type = PyType_GetName(Py_TYPE(argument));
        PyErr_Format(PyExc_TypeError, "%s(): expected an ndarray, not %V", function, type, "?");
        Py_XDECREF(type);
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
        type = descr->kind == 'u' && PyDataType_ELSIZE(descr) == 8 ? NPY_UINT64 : NPY_INT64;
    } else if (!acceptableState(descr)) {
        const std::string letter{input->letter};
        refuseArgument(function, letter.c_str(), input->help, false, descr);
        return nullptr;
    }
    return reinterpret_cast<PyArrayObject*>(
        PyArray_FROMANY(argument, type, 0, 0, NPY_ARRAY_CARRAY_RO));
}

// The answer, or nullptr with Ctrl+C's exception when the solve stopped for it.
PyObject* finishedOrDropped(bool finished, PyObject* answer) {
    if (!finished) {
        Py_DECREF(answer);
        return nullptr;
    }
    return answer;
}

bool sameShape(PyArrayObject* x, PyArrayObject* y) {
    return PyArray_NDIM(x) == PyArray_NDIM(y) &&
           std::equal(PyArray_DIMS(x), PyArray_DIMS(x) + PyArray_NDIM(x), PyArray_DIMS(y));
}

bool propertiesOf(PyObject* sequence, std::vector<int>& properties) {
    PyObject* items = PySequence_Fast(sequence, "solve_states(): properties must be a sequence");
    if (items == nullptr) {
        return false;
    }
    const Py_ssize_t count = PySequence_Size(items);
    for (Py_ssize_t k = 0; k < count; ++k) {
        PyObject* item = PySequence_GetItem(items, k);
        const long index = item == nullptr ? -1 : PyLong_AsLong(item);
        Py_XDECREF(item);
        if (index == -1 && PyErr_Occurred() != nullptr) {
            Py_DECREF(items);
            return false;
        }
        if (index < 0 || index >= KORVA_PROPERTY_COUNT) {
            PyErr_Format(PyExc_ValueError, "solve_states(): no property %ld in the table", index);
            Py_DECREF(items);
            return false;
        }
        properties.push_back(static_cast<int>(index));
    }
    Py_DECREF(items);
    return true;
}

// New arrays of the element shape of `like` with `rows` leading (none when
// rows is negative), as a tuple; their data pointers in `data`.
template <std::size_t Count>
PyObject* newArrays(PyArrayObject* like, const std::array<std::pair<npy_intp, int>, Count>& rowsAndTypes,
                    std::array<void*, Count>& data) {
    PyObject* arrays = PyTuple_New(static_cast<Py_ssize_t>(Count));
    if (arrays == nullptr) {
        return nullptr;
    }
    for (std::size_t k = 0; k < Count; ++k) {
        const auto [rows, type] = rowsAndTypes[k];
        std::vector<npy_intp> shape;
        if (rows >= 0) {
            shape.push_back(rows);
        }
        shape.insert(shape.end(), PyArray_DIMS(like), PyArray_DIMS(like) + PyArray_NDIM(like));
        PyObject* array = PyArray_SimpleNew(static_cast<int>(shape.size()), shape.data(), type);
        if (array == nullptr) {
            Py_DECREF(arrays);
            return nullptr;
        }
        data[k] = PyArray_DATA(reinterpret_cast<PyArrayObject*>(array));
        PyTuple_SetItem(arrays, static_cast<Py_ssize_t>(k), array);
    }
    return arrays;
}

// (values, outcomes, phases, statuses) for arrays of one shape, the codes int64 or uint64.
PyObject* solved(InputPair pair, bool denser, const std::vector<int>& properties, PyArrayObject* a,
                 PyArrayObject* b, PyArrayObject* codes) {
    const auto rows = static_cast<npy_intp>(properties.size());
    std::array<void*, 4> data{};
    PyObject* answer = newArrays<4>(
        a, {{{rows, NPY_DOUBLE}, {rows, NPY_UINT8}, {-1, NPY_UINT8}, {-1, NPY_UINT8}}}, data);
    if (answer == nullptr) {
        return nullptr;
    }
    const Arrays arrays{static_cast<const double*>(PyArray_DATA(a)),
                        static_cast<const double*>(PyArray_DATA(b)),
                        PyArray_DATA(codes),
                        static_cast<double*>(data[0]),
                        static_cast<std::uint8_t*>(data[1]),
                        static_cast<std::uint8_t*>(data[2]),
                        static_cast<std::uint8_t*>(data[3]),
                        static_cast<std::size_t>(PyArray_SIZE(a))};
    const bool unsignedCodes = PyArray_TYPE(codes) == NPY_UINT64;
    PyThreadState* released = PyEval_SaveThread();
    const bool finished = unsignedCodes ? solveAll<std::uint64_t>(pair, denser, properties, arrays)
                                        : solveAll<std::int64_t>(pair, denser, properties, arrays);
    PyEval_RestoreThread(released);
    return finishedOrDropped(finished, answer);
}

// (liquid, vapour, statuses) for arrays of one shape.
PyObject* saturated(bool byPressure, PyArrayObject* given, PyArrayObject* codes) {
    constexpr npy_intp rows = KORVA_PROPERTY_COUNT;
    std::array<void*, 3> data{};
    PyObject* answer = newArrays<3>(given, {{{rows, NPY_DOUBLE}, {rows, NPY_DOUBLE}, {-1, NPY_UINT8}}}, data);
    if (answer == nullptr) {
        return nullptr;
    }
    const SaturationArrays arrays{static_cast<const double*>(PyArray_DATA(given)),
                                  PyArray_DATA(codes),
                                  static_cast<double*>(data[0]),
                                  static_cast<double*>(data[1]),
                                  static_cast<std::uint8_t*>(data[2]),
                                  static_cast<std::size_t>(PyArray_SIZE(given))};
    const bool unsignedCodes = PyArray_TYPE(codes) == NPY_UINT64;
    PyThreadState* released = PyEval_SaveThread();
    const bool finished = unsignedCodes ? saturateAll<std::uint64_t>(byPressure, arrays)
                                        : saturateAll<std::int64_t>(byPressure, arrays);
    PyEval_RestoreThread(released);
    return finishedOrDropped(finished, answer);
}

}  // namespace

PyObject* solveStates(PyObject* /*module*/, PyObject* arguments) {
    const char* function = nullptr;
    Py_ssize_t pairIndex = 0;
    PyObject* aArgument = nullptr;
    PyObject* bArgument = nullptr;
    PyObject* unitsArgument = nullptr;
    PyObject* propertyIndices = nullptr;
    int denser = 0;
    if (PyArg_ParseTuple(arguments, "snOOOO|p:solve_states", &function, &pairIndex, &aArgument,
                         &bArgument, &unitsArgument, &propertyIndices, &denser) == 0) {
        return nullptr;
    }
    if (pairIndex < 0 || static_cast<std::size_t>(pairIndex) >= inputPairList.size()) {
        return PyErr_Format(PyExc_ValueError, "solve_states(): no input pair %zd in the table",
                            pairIndex);
    }
    const InputPairInfo& pair = inputPairList[static_cast<std::size_t>(pairIndex)];
    if (denser != 0 && pair.pair != InputPair::TH) {
        return PyErr_Format(PyExc_ValueError,
                            "%s(): denser=True is for T and H, where an isotherm may meet one enthalpy twice; "
                            "these inputs have one state",
                            function);
    }
    std::vector<int> properties;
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
        answer = solved(pair.pair, denser != 0, properties, a, b, codes);
    }
    Py_XDECREF(reinterpret_cast<PyObject*>(a));
    Py_XDECREF(reinterpret_cast<PyObject*>(b));
    Py_XDECREF(reinterpret_cast<PyObject*>(codes));
    return answer;
}

PyObject* solveSaturations(PyObject* /*module*/, PyObject* arguments) {
    const char* function = nullptr;
    int byPressure = 0;
    PyObject* givenArgument = nullptr;
    PyObject* unitsArgument = nullptr;
    if (PyArg_ParseTuple(arguments, "spOO:solve_saturations", &function, &byPressure, &givenArgument,
                         &unitsArgument) == 0) {
        return nullptr;
    }
    const InputInfo input = inputOf(byPressure != 0 ? 'P' : 'T');
    PyArrayObject* given = contiguous(givenArgument, function, &input);
    PyArrayObject* codes = given == nullptr ? nullptr : contiguous(unitsArgument, function, nullptr);
    PyObject* answer = nullptr;
    if (codes != nullptr && !sameShape(given, codes)) {
        PyErr_Format(PyExc_ValueError,
                     "%s(): the input and the unit code must be broadcast to one shape first",
                     function);
    } else if (codes != nullptr) {
        answer = saturated(byPressure != 0, given, codes);
    }
    Py_XDECREF(reinterpret_cast<PyObject*>(given));
    Py_XDECREF(reinterpret_cast<PyObject*>(codes));
    return answer;
}

}  // namespace korva::python
