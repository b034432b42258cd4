// The Python extension korva._korva: the nineteen worksheet functions as
// NumPy ufuncs, the table they are made from, the unit systems, and the
// thread count of the inner loops.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "python/src/docstrings.h"
#include "python/src/unit_system_names.h"
#include "python/src/worksheet_loops.h"
#include "worksheet/function_table.h"
#include "worksheet/unit_systems.h"

#ifndef KORVA_PYTHON_VERSION
#error "KORVA_PYTHON_VERSION must be defined by the build (python/VERSION)"
#endif

namespace korva::python {

namespace {

// Far more than any machine's cores; a count beyond it is a mistake, not a setting.
constexpr int maximumThreads = 1024;

int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::atomic<int> threadCount{1};

// The unit code must be an integer: NumPy would otherwise truncate a float
// code under casting='unsafe' or refuse it with a message that names no
// argument. States take anything NumPy turns into a float64 without loss.
bool acceptableState(const PyArray_Descr* descr) {
    switch (descr->kind) {
        case 'b':
        case 'i':
        case 'u': return true;
        case 'f': return descr->elsize <= 8;
        default: return false;
    }
}

bool acceptableUnitCode(const PyArray_Descr* descr) {
    return descr->kind == 'i' || descr->kind == 'u';
}

int refuseArgument(const WorksheetFunction& f, int k, PyArray_Descr* descr) {
    const bool units = k == f.stateCount;
    PyObject* dtype = PyObject_Str(reinterpret_cast<PyObject*>(descr));
    if (dtype == nullptr) {
        return -1;
    }
    if (units) {
        // NumPy holds a Python int beyond 64 bits as an object.
        const char* hint =
            descr->kind == 'O' ? " (a value that is not a number, or an int beyond 64 bits)" : "";
        PyErr_Format(PyExc_TypeError,
                     "%s(): argument 'units' must be an integer unit-system code (0-7), not %U%s; "
                     "pass an int or an integer array such as korva.K_KPA_KJ",
                     f.name, dtype, hint);
    } else {
        PyErr_Format(
            PyExc_TypeError,
            "%s(): argument '%s' (%s) must be a real number or an array of real numbers, not %U; "
            "convert it with numpy.asarray(..., dtype=float)",
            f.name, f.argumentName(k), f.argumentHelp(k), dtype);
    }
    Py_DECREF(dtype);
    return -1;
}

int resolveTypes(PyUFuncObject* ufunc, NPY_CASTING casting, PyArrayObject** operands,
                 PyObject* typeTuple, PyArray_Descr** outDtypes) {
    const auto& f = *static_cast<const WorksheetFunction*>(ufunc->data[0]);
    for (int k = 0; k < f.argumentCount(); ++k) {
        PyArray_Descr* descr = PyArray_DESCR(operands[k]);
        const bool units = k == f.stateCount;
        if (!(units ? acceptableUnitCode(descr) : acceptableState(descr))) {
            return refuseArgument(f, k, descr);
        }
    }
    return PyUFunc_DefaultTypeResolver(ufunc, casting, operands, typeTuple, outDtypes);
}

// Loops for unit codes as int32 (the worksheet's own), int64 (Python ints)
// and uint64, which no signed type holds; smaller integers cast to int32.
constexpr std::size_t loopCount = 3;

template <int States>
constexpr std::array<PyUFuncGenericFunction, loopCount> loopsOf = {
    &worksheetLoop<States, std::int32_t>,
    &worksheetLoop<States, std::int64_t>,
    &worksheetLoop<States, std::uint64_t>,
};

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

constexpr auto oneStateTypes = typesOf<1>();
constexpr auto twoStateTypes = typesOf<2>();

// NumPy keeps the pointers handed to each ufunc for the life of the process.
struct UfuncStorage {
    std::array<void*, loopCount> data;
    std::string doc;
};
std::array<UfuncStorage, worksheetFunctions.size()> storage;

PyObject* makeUfunc(std::size_t index) {
    const WorksheetFunction& f = worksheetFunctions[index];
    UfuncStorage& kept = storage[index];
    kept.data.fill(const_cast<WorksheetFunction*>(&f));
    // A ufunc made earlier in this process may still point at the text.
    if (kept.doc.empty()) {
        kept.doc = docstringOf(f);
    }
    const bool one = f.stateCount == 1;
    PyObject* ufunc = PyUFunc_FromFuncAndData(
        const_cast<PyUFuncGenericFunction*>(one ? loopsOf<1>.data() : loopsOf<2>.data()),
        kept.data.data(), const_cast<char*>(one ? oneStateTypes.data() : twoStateTypes.data()),
        static_cast<int>(loopCount), f.argumentCount(), 1, PyUFunc_None, f.name, kept.doc.c_str(),
        0);
    if (ufunc != nullptr) {
        reinterpret_cast<PyUFuncObject*>(ufunc)->type_resolver = &resolveTypes;
    }
    return ufunc;
}

const char* quantityName(Quantity quantity) {
    switch (quantity) {
        case Quantity::Temperature: return "temperature";
        case Quantity::Pressure: return "pressure";
        case Quantity::Volume: return "specific volume";
        case Quantity::Enthalpy: return "specific enthalpy";
        case Quantity::Entropy: return "specific entropy";
        case Quantity::Compressibility: return "compressibility factor";
    }
    return "";
}

// ((name, help, signature, ((argument, help), ...)), ...) in table order.
PyObject* functionTable(PyObject* /*module*/, PyObject* /*unused*/) {
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(worksheetFunctions.size()));
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < worksheetFunctions.size(); ++i) {
        const WorksheetFunction& f = worksheetFunctions[i];
        PyObject* arguments = PyTuple_New(f.argumentCount());
        if (arguments == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        for (int k = 0; k < f.argumentCount(); ++k) {
            PyObject* argument = Py_BuildValue("(ss)", f.argumentName(k), f.argumentHelp(k));
            if (argument == nullptr) {
                Py_DECREF(arguments);
                Py_DECREF(table);
                return nullptr;
            }
            PyTuple_SET_ITEM(arguments, k, argument);
        }
        PyObject* row = Py_BuildValue("(sssN)", f.name, f.help, signatureOf(f).c_str(), arguments);
        if (row == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SET_ITEM(table, static_cast<Py_ssize_t>(i), row);
    }
    return table;
}

// ((code, name, {quantity: unit symbol}), ...) for codes 0-7.
PyObject* unitSystems(PyObject* /*module*/, PyObject* /*unused*/) {
    PyObject* systems = PyTuple_New(unitSystemCount);
    if (systems == nullptr) {
        return nullptr;
    }
    constexpr std::array quantities = {Quantity::Temperature, Quantity::Pressure, Quantity::Volume,
                                       Quantity::Enthalpy, Quantity::Entropy};
    for (UnitSystem code = 0; code < unitSystemCount; ++code) {
        PyObject* symbols = PyDict_New();
        if (symbols == nullptr) {
            Py_DECREF(systems);
            return nullptr;
        }
        for (Quantity quantity : quantities) {
            PyObject* symbol = PyUnicode_FromString(unitSymbolOf(quantity, code));
            if (symbol == nullptr ||
                PyDict_SetItemString(symbols, quantityName(quantity), symbol) < 0) {
                Py_XDECREF(symbol);
                Py_DECREF(symbols);
                Py_DECREF(systems);
                return nullptr;
            }
            Py_DECREF(symbol);
        }
        PyObject* row = Py_BuildValue("(isN)", code, unitSystemName(code).c_str(), symbols);
        if (row == nullptr) {
            Py_DECREF(systems);
            return nullptr;
        }
        PyTuple_SET_ITEM(systems, code, row);
    }
    return systems;
}

PyObject* setThreads(PyObject* /*module*/, PyObject* argument) {
    if (!PyLong_Check(argument) || PyBool_Check(argument)) {
        return PyErr_Format(PyExc_TypeError,
                            "set_threads(): the thread count must be an int, not %s",
                            Py_TYPE(argument)->tp_name);
    }
    int overflow = 0;
    const long count = PyLong_AsLongAndOverflow(argument, &overflow);
    if (count == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    if (overflow != 0 || count < 1 || count > maximumThreads) {
        return PyErr_Format(PyExc_ValueError,
                            "set_threads(): the thread count must be between 1 and %d, not %S; "
                            "use 1 to compute on the calling thread only, or None for all %d cores",
                            maximumThreads, argument, availableCores());
    }
    threadCount.store(static_cast<int>(count), std::memory_order_relaxed);
    Py_RETURN_NONE;
}

PyObject* getThreads(PyObject* /*module*/, PyObject* /*unused*/) {
    return PyLong_FromLong(threadSetting());
}

PyObject* cores(PyObject* /*module*/, PyObject* /*unused*/) {
    return PyLong_FromLong(availableCores());
}

PyMethodDef methods[] = {
    {"function_table", functionTable, METH_NOARGS,
     "function_table()\n\nThe worksheet functions in table order: (name, help, signature, "
     "((argument, help), ...))."},
    {"unit_systems", unitSystems, METH_NOARGS,
     "unit_systems()\n\nThe unit systems 0-7: (code, name, {quantity: unit symbol})."},
    {"set_threads", setThreads, METH_O,
     "set_threads(count)\n\nThe number of threads (1 to 1024) a large array is split across."},
    {"get_threads", getThreads, METH_NOARGS,
     "get_threads()\n\nThe number of threads a large array is split across."},
    {"available_cores", cores, METH_NOARGS,
     "available_cores()\n\nThe cores this process may run on."},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "korva._korva",
    "The worksheet functions as NumPy ufuncs.",
    -1,
    methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

int threadSetting() { return threadCount.load(std::memory_order_relaxed); }

}  // namespace korva::python

// Python finds the module by this name.
PyMODINIT_FUNC PyInit__korva() {  // NOLINT(bugprone-reserved-identifier)
    using namespace korva::python;
    import_array();
    import_umath();
    PyObject* module = PyModule_Create(&moduleDefinition);
    if (module == nullptr) {
        return nullptr;
    }
    threadCount.store(availableCores());
    if (PyModule_AddStringConstant(module, "__version__", KORVA_PYTHON_VERSION) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    for (std::size_t i = 0; i < korva::worksheetFunctions.size(); ++i) {
        PyObject* ufunc = makeUfunc(i);
        if (ufunc == nullptr ||
            PyModule_AddObject(module, korva::worksheetFunctions[i].name, ufunc) < 0) {
            Py_XDECREF(ufunc);
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}
