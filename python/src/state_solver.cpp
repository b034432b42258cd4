/*
 * Backs solve_states and solve_saturations, which take NumPy arrays already broadcast to one shape
 * and solve each element once for several properties. Each entry point parses its arguments and
 * turns the property indices into a vector. It converts every array to a C-contiguous float64
 * array, or to int64 or uint64 for unit codes, and checks the shapes. solved or saturated then
 * allocates the outputs and runs solveAll or saturateAll with the GIL released. Outputs are
 * property-major: asked property j of element i sits at j * n + i, with per-element phases and
 * statuses alongside. The converted inputs are released on every path.
 */
#include "python/src/state_solver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "korva.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/worksheet_loops.h"

namespace korva::python {

namespace {

// Raw views of the converted inputs and freshly allocated outputs. values and outcomes hold one
// row of n entries per asked property; phases and statuses hold one entry per element.
struct Arrays {
    const double* a;
    const double* b;
    // Typed void because the codes are int64 or uint64; solveAll casts them to its Code.
    const void* codes;
    double* values;
    std::uint8_t* outcomes;
    std::uint8_t* phases;
    std::uint8_t* statuses;
    std::size_t n;
};

// Each state as korva_state_of answers it (korva_denser_state_of for the
// denser (T, h) state): solved once, only the asked properties computed, into
// their rows.
template <class Code>
bool solveAll(int pair, bool denser, const std::vector<int>& properties, const Arrays& arrays) {
    const auto* codes = static_cast<const Code*>(arrays.codes);
    const std::size_t n = arrays.n;
    const std::size_t count = properties.size();
    // forEachBlockOf splits [0, n) into blocks. Its bool is what solved treats as finished.
    return forEachBlockOf(n, [&](std::size_t begin, std::size_t end) {
        // The scratch vectors are made per block, so no two blocks share them. Each holds count
        // entries and is reused for every element of the block.
        std::vector<double> values(count);
        std::vector<int> outcomes(count);
        for (std::size_t i = begin; i < end; ++i) {
            const int units = unitSystemOfCode(codes[i]);
            int phase = KORVA_PHASE_NONE;
            // denser is only true for the TH pair, as solveStates checks, and
            // korva_denser_state_of takes no pair argument.
            const int outcome =
                denser ? korva_denser_state_of(arrays.a[i], arrays.b[i], units, properties.data(), count,
                                               values.data(), outcomes.data(), &phase)
                       : korva_state_of(pair, arrays.a[i], arrays.b[i], units, properties.data(), count,
                                        values.data(), outcomes.data(), &phase);
            // Transposes one element's answers into the property rows. For example, with n = 3 and
            // two properties, element 1's second value goes to index 1 * 3 + 1 = 4.
            for (std::size_t j = 0; j < count; ++j) {
                arrays.values[j * n + i] = values[j];
                // Outcome, phase and status codes are narrowed to uint8, the dtype of their output
                // arrays.
                arrays.outcomes[j * n + i] = static_cast<std::uint8_t>(outcomes[j]);
            }
            arrays.phases[i] = static_cast<std::uint8_t>(phase);
            arrays.statuses[i] = static_cast<std::uint8_t>(outcome);
        }
    });
}

struct SaturationArrays {
    const double* given;
    const void* codes;
    double* liquid;  // [asked property][element]
    double* vapour;  // [asked property][element]
    std::uint8_t* statuses;
    std::size_t n;
};

// Each row as korva_saturation_of answers it, the asked properties of both phases.
template <class Code>
bool saturateAll(bool byPressure, const std::vector<int>& properties, const SaturationArrays& arrays) {
    const std::size_t n = arrays.n;
    const std::size_t count = properties.size();
    const auto* codes = static_cast<const Code*>(arrays.codes);
    return forEachBlockOf(n, [&](std::size_t begin, std::size_t end) {
        std::vector<double> liquid(count);
        std::vector<double> vapour(count);
        for (std::size_t i = begin; i < end; ++i) {
            // The given quantity is named by a one-character text, "P" or "T", with length 1. The
            // last two pointer arguments are passed as nullptr.
            const int outcome =
                korva_saturation_of(byPressure ? "P" : "T", 1, arrays.given[i], unitSystemOfCode(codes[i]),
                                    properties.data(), count, liquid.data(), vapour.data(), nullptr, nullptr);
            // Both phases use the same property-major layout as solveAll's values.
            for (std::size_t k = 0; k < count; ++k) {
                arrays.liquid[k * n + i] = liquid[k];
                arrays.vapour[k * n + i] = vapour[k];
            }
            arrays.statuses[i] = static_cast<std::uint8_t>(outcome);
        }
    });
}

// An input as the TypeError names it: its letter and help.
struct Input {
    char letter;
    const char* help;
};

// The argument as a C-contiguous array, float64 for an input and int64 or
// uint64 for the unit code (input nullptr), or nullptr with the TypeError
// set when its dtype is not one the ufuncs accept.
PyArrayObject* contiguous(PyObject* argument, const char* function, const Input* input) {
    // Only ndarrays are accepted. A list or scalar must be converted on the Python side, and here
    // it raises TypeError.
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
        // refuseUnitCode sets the TypeError, and its return value is not needed here.
        if (!acceptableUnitCode(descr)) {
            refuseUnitCode(function, descr);
            return nullptr;
        }
        // Every code keeps its value: uint64 as itself, every other integer as int64.
        type = descr->kind == 'u' && PyDataType_ELSIZE(descr) == 8 ? NPY_UINT64 : NPY_INT64;
    } else if (!acceptableState(descr)) {
        // refuseArgument takes a C string, so the single letter is wrapped in a std::string first.
        const std::string letter{input->letter};
        refuseArgument(function, letter.c_str(), input->help, false, descr);
        return nullptr;
    }
    // The answer is a new reference converted to the chosen type, or nullptr with an error set.
    // The caller decrefs it.
    return reinterpret_cast<PyArrayObject*>(
        PyArray_FROMANY(argument, type, 0, 0, NPY_ARRAY_CARRAY_RO));
}

// The answer, or nullptr with Ctrl+C's exception when the solve stopped for it.
PyObject* finishedOrDropped(bool finished, PyObject* answer) {
    // When the solve stopped early, the partly filled answer is released so that none of it
    // reaches Python.
    if (!finished) {
        Py_DECREF(answer);
        return nullptr;
    }
    return answer;
}

// Compares the rank, then each extent in turn. Strides need no check because every array here is
// C-contiguous.
bool sameShape(PyArrayObject* x, PyArrayObject* y) {
    return PyArray_NDIM(x) == PyArray_NDIM(y) &&
           std::equal(PyArray_DIMS(x), PyArray_DIMS(x) + PyArray_NDIM(x), PyArray_DIMS(y));
}

bool propertiesOf(const char* caller, PyObject* sequence, std::vector<int>& properties) {
    // The result is a new reference to a list or tuple; any other argument raises TypeError with
    // the given message.
    PyObject* items = PySequence_Fast(sequence, "properties must be a sequence of property codes");
    if (items == nullptr) {
        return false;
    }
    const Py_ssize_t count = PySequence_Size(items);
    for (Py_ssize_t k = 0; k < count; ++k) {
        PyObject* item = PySequence_GetItem(items, k);
        // A failed fetch leaves -1 with an error set, so the PyErr_Occurred check covers both a
        // failed fetch and a non-integer item. A genuine -1 with no error falls through to the
        // range check.
        const long index = item == nullptr ? -1 : PyLong_AsLong(item);
        Py_XDECREF(item);
        if (index == -1 && PyErr_Occurred() != nullptr) {
            Py_DECREF(items);
            return false;
        }
        // Indices outside [0, KORVA_PROPERTY_COUNT) are refused. Duplicates are kept and give
        // repeated rows.
        if (index < 0 || index >= KORVA_PROPERTY_COUNT) {
            PyErr_Format(PyExc_ValueError, "%s(): no property %ld in the table", caller, index);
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
        // A negative rows value means no leading dimension. For example, if like has shape (5, 2),
        // rows 3 gives (3, 5, 2) and rows -1 gives (5, 2).
        const auto [rows, type] = rowsAndTypes[k];
        std::vector<npy_intp> shape;
        if (rows >= 0) {
            shape.push_back(rows);
        }
        shape.insert(shape.end(), PyArray_DIMS(like), PyArray_DIMS(like) + PyArray_NDIM(like));
        // The new array's data starts uninitialised, and the solve loops write every element.
        PyObject* array = PyArray_SimpleNew(static_cast<int>(shape.size()), shape.data(), type);
        if (array == nullptr) {
            Py_DECREF(arrays);
            return nullptr;
        }
        data[k] = PyArray_DATA(reinterpret_cast<PyArrayObject*>(array));
        // SetItem steals array, and the tuple keeps it alive, so the saved data pointer stays
        // valid.
        PyTuple_SetItem(arrays, static_cast<Py_ssize_t>(k), array);
    }
    return arrays;
}

// (values, outcomes, phases, statuses) for arrays of one shape, the codes int64 or uint64.
PyObject* solved(int pair, bool denser, const std::vector<int>& properties, PyArrayObject* a,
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
    // contiguous only produces int64 or uint64 codes, so the two instantiations cover every case.
    const bool unsignedCodes = PyArray_TYPE(codes) == NPY_UINT64;
    // The GIL is released for the whole solve. solveAll only reads and writes the raw pointers
    // gathered above.
    PyThreadState* released = PyEval_SaveThread();
    const bool finished = unsignedCodes ? solveAll<std::uint64_t>(pair, denser, properties, arrays)
                                        : solveAll<std::int64_t>(pair, denser, properties, arrays);
    // The GIL must be held again before finishedOrDropped touches reference counts.
    PyEval_RestoreThread(released);
    return finishedOrDropped(finished, answer);
}

// (liquid, vapour, statuses) for arrays of one shape.
PyObject* saturated(bool byPressure, const std::vector<int>& properties, PyArrayObject* given,
                    PyArrayObject* codes) {
    const auto rows = static_cast<npy_intp>(properties.size());
    std::array<void*, 3> data{};
    // There are two rows per property, one for each phase, plus a status per element.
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
    // The same GIL handling as in solved applies.
    const bool finished = unsignedCodes ? saturateAll<std::uint64_t>(byPressure, properties, arrays)
                                        : saturateAll<std::int64_t>(byPressure, properties, arrays);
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
    // The index is checked before it is narrowed to int and passed to korva_input_pair_name.
    if (pairIndex < 0 || pairIndex >= korva_input_pair_count()) {
        return PyErr_Format(PyExc_ValueError, "solve_states(): no input pair %zd in the table",
                            pairIndex);
    }
    const int pair = static_cast<int>(pairIndex);
    // denser is refused for every pair except TH.
    if (denser != 0 && pair != KORVA_PAIR_TH) {
        return PyErr_Format(PyExc_ValueError,
                            "%s(): denser=True is for T and H, where an isotherm may meet one enthalpy twice; "
                            "these inputs have one state",
                            function);
    }
    std::vector<int> properties;
    // The property indices are parsed before any array is converted, so this error path has no
    // arrays to release.
    if (!propertiesOf("solve_states", propertyIndices, properties)) {
        return nullptr;
    }
    // The first and second inputs' letters and help texts name the arguments in TypeErrors.
    const Input first{korva_input_pair_name(pair)[0], korva_input_pair_help(pair, 0)};
    const Input second{korva_input_pair_name(pair)[1], korva_input_pair_help(pair, 1)};
    PyArrayObject* a = contiguous(aArgument, function, &first);
    // Conversion stops at the first failure. The later arrays stay nullptr, which Py_XDECREF below
    // skips.
    PyArrayObject* b = a == nullptr ? nullptr : contiguous(bArgument, function, &second);
    PyArrayObject* codes = b == nullptr ? nullptr : contiguous(unitsArgument, function, nullptr);
    PyObject* answer = nullptr;
    // No broadcasting happens here: all three arrays must already have the same shape.
    if (codes != nullptr && !(sameShape(a, b) && sameShape(a, codes))) {
        PyErr_Format(PyExc_ValueError,
                     "%s(): the inputs and the unit code must be broadcast to one shape first",
                     function);
    } else if (codes != nullptr) {
        answer = solved(pair, denser != 0, properties, a, b, codes);
    }
    // The converted arrays are released whether or not the solve ran.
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
    PyObject* propertyIndices = nullptr;
    if (PyArg_ParseTuple(arguments, "spOO|O:solve_saturations", &function, &byPressure, &givenArgument,
                         &unitsArgument, &propertyIndices) == 0) {
        return nullptr;
    }
    std::vector<int> properties;
    // When no properties are given, every property in the table is solved, in table order.
    if (propertyIndices == nullptr) {
        for (int k = 0; k < korva_property_count(); ++k) {
            properties.push_back(k);
        }
    } else if (!propertiesOf("solve_saturations", propertyIndices, properties)) {
        return nullptr;
    }
    const char letter = byPressure != 0 ? 'P' : 'T';
    Input input{letter, nullptr};
    // The help text comes from the input whose letter matches; if several match, the last one
    // wins.
    for (int k = 0; k < korva_input_count(); ++k) {
        if (korva_input_letter(k) == letter) {
            input.help = korva_input_help(k);
        }
    }
    PyArrayObject* given = contiguous(givenArgument, function, &input);
    PyArrayObject* codes = given == nullptr ? nullptr : contiguous(unitsArgument, function, nullptr);
    PyObject* answer = nullptr;
    // As in solveStates, the given quantity and the codes must already share one shape.
    if (codes != nullptr && !sameShape(given, codes)) {
        PyErr_Format(PyExc_ValueError,
                     "%s(): the input and the unit code must be broadcast to one shape first",
                     function);
    } else if (codes != nullptr) {
        answer = saturated(byPressure != 0, properties, given, codes);
    }
    Py_XDECREF(reinterpret_cast<PyObject*>(given));
    Py_XDECREF(reinterpret_cast<PyObject*>(codes));
    return answer;
}

}  // namespace korva::python
