// The Python extension korva._korva: the worksheet functions and
// the property functions as NumPy ufuncs, the tables they are made from, the
// state solver behind korva.state, the unit systems, and the thread count of
// the inner loops. Every number comes from the C library's functions
// (korva.h), linked in.

// Python.h comes before any standard header, as Python asks.
// clang-format off
#define KORVA_IMPORTS_NUMPY
#include "python/src/numpy_api.h"
// clang-format on
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "korva.h"
#include "python/src/cfd_call.h"
#include "python/src/derivative_ufuncs.h"
#include "python/src/docstrings.h"
#include "python/src/interruption.h"
#include "python/src/property_tables.h"
#include "python/src/property_ufuncs.h"
#include "python/src/state_solver.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/ufunc_family.h"
#include "python/src/worksheet_loops.h"

#ifndef KORVA_PYTHON_VERSION
#error "KORVA_PYTHON_VERSION must be defined by the build (python/VERSION)"
#endif

namespace korva::python {

namespace {

// Far more than any machine's cores; a count beyond it is a mistake, not a setting.
constexpr int maximumThreads = 1024;

// Counts the CPUs that this process's affinity mask allows, at least 1. Where sched_getaffinity
// fails, it falls back to std::thread::hardware_concurrency, whose 0 for unknown is raised to 1.
int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// Shared by every thread and read through threadSetting. It starts at 1, is set to the core count
// at import and is then set by set_threads.
std::atomic<int> threadCount{1};

// The worksheet functions of one state count: their loops, and the argument
// names and helps of korva.h's list of them.
template <int States>
struct WorksheetFamily {
    // Only one- and two-state worksheet functions have a loop here, so any other count fails to
    // compile.
    static_assert(States == 1 || States == 2);
    using Function = WorksheetUfunc;
    // Only the state values are listed here, each as float64.
    static constexpr auto inputTypes = [] {
        std::array<char, States> types{};
        types.fill(NPY_DOUBLE);
        return types;
    }();
    template <class Code>
    static constexpr PyUFuncGenericFunction loop = &worksheetLoop<States, Code>;

    // argument == States marks the unit code, the argument after the state values, so
    // refuseArgument can word its error for it.
    static int refuse(const Function& w, const char* ufunc, int argument, PyArray_Descr* descr) {
        return refuseArgument(ufunc, korva_worksheet_argument_name(w.function, argument),
                              korva_worksheet_argument_help(w.function, argument), argument == States, descr);
    }
    static std::string nameOf(const Function& w) { return korva_worksheet_function_name(w.function); }
    static std::string docstringOf(const Function& w) { return python::docstringOf(w.function); }
};

// The C library's worksheet functions in the order of its list (korva.h's
// X-macro list and its korva_worksheet_function_* calls are made from the one list).
// NOLINTBEGIN(bugprone-macro-parentheses): names of functions
#define KORVA_PYTHON_ONE(name) WorksheetUfunc{0, &korva_##name, nullptr},
// The index field starts at 0 and is set to the list position when the ufuncs are added. Exactly
// one of the two pointers is filled, which tells one-state functions from two-state ones.
#define KORVA_PYTHON_TWO(name) WorksheetUfunc{0, nullptr, &korva_##name},
// NOLINTEND(bugprone-macro-parentheses)
constexpr std::array worksheetFunctions = {KORVA_WORKSHEET_FUNCTION_LIST(KORVA_PYTHON_ONE, KORVA_PYTHON_TWO)};
#undef KORVA_PYTHON_ONE
#undef KORVA_PYTHON_TWO
// One kept entry per worksheet function, with static storage so that each lasts as long as the
// program.
std::array<KeptUfunc<WorksheetUfunc>, worksheetFunctions.size()> worksheetUfuncs;

// Adds the worksheet functions' ufuncs to the module in the list's order;
// -1 with Python's error set when one cannot be made.
int addWorksheetUfuncs(PyObject* module) {
    // The array is sized from the korva.h this module was built with, while the count comes from
    // the linked library. A mismatch is therefore refused at import instead of indexing past
    // either list.
    if (static_cast<int>(worksheetUfuncs.size()) != korva_worksheet_function_count()) {
        PyErr_Format(PyExc_ImportError,
                     "korva: the C library lists %d worksheet functions, korva.h %zu; rebuild the module "
                     "against its own korva.h",
                     korva_worksheet_function_count(), worksheetUfuncs.size());
        return -1;
    }
    for (std::size_t index = 0; index < worksheetUfuncs.size(); ++index) {
        KeptUfunc<WorksheetUfunc>& ufunc = worksheetUfuncs[index];
        const int f = static_cast<int>(index);
        ufunc.function = worksheetFunctions[index];
        // The position in the list is the C library's function code, which every name and help
        // call takes.
        ufunc.function.function = f;
        const bool one = ufunc.function.one != nullptr;
        // Checks the declared arity against the library's argument list, so a function built for
        // one state never runs with two states' arguments, or the reverse.
        if (stateCountOf(f) != (one ? 1 : 2)) {
            PyErr_Format(PyExc_ImportError, "korva: %s takes %d state values in the C library's list, "
                         "not %d as korva.h's declaration; rebuild the module against its own korva.h",
                         korva_worksheet_function_name(f), stateCountOf(f), one ? 1 : 2);
            return -1;
        }
        // Each arity goes through its own family, so the loop reads the right number of inputs.
        if ((one ? UfuncFamily<WorksheetFamily<1>>::add(module, ufunc)
                 : UfuncFamily<WorksheetFamily<2>>::add(module, ufunc)) < 0) {
            return -1;
        }
    }
    return 0;
}

// ((name, help, signature, ((argument, help), ...)), ...) in table order.
PyObject* functionTable(PyObject* /*module*/, PyObject* /*unused*/) {
    // Each tuple built below hands its reference to its container, through PyTuple_SetItem or the
    // N format. So only table is released when a later row fails.
    const int count = korva_worksheet_function_count();
    PyObject* table = PyTuple_New(count);
    if (table == nullptr) {
        return nullptr;
    }
    for (int f = 0; f < count; ++f) {
        // The state values plus one: the unit code is listed with its help like any other
        // argument.
        const int argumentCount = stateCountOf(f) + 1;
        PyObject* arguments = PyTuple_New(argumentCount);
        if (arguments == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        for (int k = 0; k < argumentCount; ++k) {
            PyObject* argument =
                Py_BuildValue("(ss)", korva_worksheet_argument_name(f, k), korva_worksheet_argument_help(f, k));
            if (argument == nullptr) {
                Py_DECREF(arguments);
                Py_DECREF(table);
                return nullptr;
            }
            PyTuple_SetItem(arguments, k, argument);
        }
        // signatureOf's std::string lives until the end of this full expression, long enough for
        // Py_BuildValue to copy the text.
        PyObject* row = Py_BuildValue("(sssN)", korva_worksheet_function_name(f), korva_worksheet_function_help(f),
                                      signatureOf(f).c_str(), arguments);
        if (row == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        // PyTuple_SetItem takes over row's reference.
        PyTuple_SetItem(table, f, row);
    }
    return table;
}

// ((code, name, {quantity: unit symbol}), ...) for every unit system, the
// quantities as their properties' helps name them ("" for a pure number).
PyObject* unitSystems(PyObject* /*module*/, PyObject* /*unused*/) {
    // There is one dict per unit code, keyed by each property's help text. Two properties with the
    // same help would leave only the later one's symbol.
    const int count = korva_unit_system_count();
    PyObject* systems = PyTuple_New(count);
    if (systems == nullptr) {
        return nullptr;
    }
    for (int code = 0; code < count; ++code) {
        PyObject* symbols = PyDict_New();
        if (symbols == nullptr) {
            Py_DECREF(systems);
            return nullptr;
        }
        // Every property the property functions answer, from the C library's list.
        for (int property = 0; property < korva_property_count(); ++property) {
            PyObject* symbol = PyUnicode_FromString(korva_property_unit(property, code));
            if (symbol == nullptr ||
                PyDict_SetItemString(symbols, korva_property_help(property), symbol) < 0) {
                // symbol may be null here, hence XDECREF. symbols and systems hold everything
                // built so far.
                Py_XDECREF(symbol);
                Py_DECREF(symbols);
                Py_DECREF(systems);
                return nullptr;
            }
            Py_DECREF(symbol);
        }
        // N hands symbols to the row. The temporary std::string from unitSystemName stays alive
        // for the call.
        PyObject* row = Py_BuildValue("(isN)", code, unitSystemName(code).c_str(), symbols);
        if (row == nullptr) {
            Py_DECREF(systems);
            return nullptr;
        }
        PyTuple_SetItem(systems, code, row);
    }
    return systems;
}

// fluid_constants(units): the fluid's constants in the unit system of
// `units`: ((name, value, unit symbol, description), ...), named as the
// constant list names them for Python.
PyObject* fluidConstants(PyObject* /*module*/, PyObject* unitsArgument) {
    // Because it is in this file's unnamed namespace, this is the fluid_constants that the methods
    // table below registers, reading constants through korva.h's calls.
    const long code = PyLong_AsLong(unitsArgument);
    if (code == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    // Codes outside 0 to count-1 are a ValueError here, unlike the ufuncs, whose docstrings say
    // any other integer acts as the fallback system.
    if (code < 0 || code >= korva_unit_system_count()) {
        return PyErr_Format(PyExc_ValueError, "fluid_constants(): units must be a unit code 0-%d, not %ld",
                            korva_unit_system_count() - 1, code);
    }
    // The code is already checked to be in range, so the narrowing to int keeps its value.
    const auto units = static_cast<int>(code);
    const int count = korva_constant_count();
    PyObject* table = PyTuple_New(count);
    if (table == nullptr) {
        return nullptr;
    }
    for (int k = 0; k < count; ++k) {
        PyObject* item = Py_BuildValue("(sdss)", korva_constant_key(k),
                                       korva_constant_in_units(k, units), korva_constant_unit(k, units),
                                       korva_constant_help(k));
        if (item == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SetItem(table, k, item);
    }
    return table;
}

// bool is a subclass of int in Python, so True and False are refused explicitly instead of being
// counted as 1 or 0.
PyObject* setThreads(PyObject* /*module*/, PyObject* argument) {
    if (!PyLong_Check(argument) || PyBool_Check(argument)) {
        PyObject* type = PyType_GetName(Py_TYPE(argument));
        // %V prints the type name, or the "?" given after it when PyType_GetName failed and gave
        // null.
        PyErr_Format(PyExc_TypeError, "set_threads(): the thread count must be an int, not %V", type, "?");
        Py_XDECREF(type);
        return nullptr;
    }
    int overflow = 0;
    // Overflow is reported through the flag, not as an error, so a huge int reaches the range
    // check below and gets the same ValueError.
    const long count = PyLong_AsLongAndOverflow(argument, &overflow);
    if (count == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    // For example, 0, -3 and 2000 are refused, while 1 keeps the work on the calling thread.
    if (overflow != 0 || count < 1 || count > maximumThreads) {
        return PyErr_Format(PyExc_ValueError,
                            "set_threads(): the thread count must be between 1 and %d, not %S; "
                            "use 1 to compute on the calling thread only, or None for all %d cores",
                            maximumThreads, argument, availableCores());
    }
    // Only the count itself is shared, and the loops read it afresh through threadSetting, so a
    // relaxed store is used.
    threadCount.store(static_cast<int>(count), std::memory_order_relaxed);
    Py_RETURN_NONE;
}

PyObject* getThreads(PyObject* /*module*/, PyObject* /*unused*/) {
    return PyLong_FromLong(threadSetting());
}

PyObject* cores(PyObject* /*module*/, PyObject* /*unused*/) {
    return PyLong_FromLong(availableCores());
}

// Each ml_doc that names {codes} has it replaced at import by writeUnitCodesInMethodDocs. The
// table is not const because those pointers are rewritten.
PyMethodDef methods[] = {
    {"function_table", functionTable, METH_NOARGS,
     "function_table()\n\nThe worksheet functions in table order: (name, help, signature, "
     "((argument, help), ...))."},
    {"unit_systems", unitSystems, METH_NOARGS,
     "unit_systems()\n\nThe unit systems {codes}: (code, name, {quantity: unit symbol})."},
    {"property_table", propertyTable, METH_NOARGS,
     "property_table()\n\nThe properties in list order: (name, function, help, description, "
     "(unit symbol per code {codes}), (ufunc name per input pair))."},
    {"property_function_texts", propertyFunctionTexts, METH_NOARGS,
     "property_function_texts()\n\nThe texts of the spreadsheet form CpOf(\"PH\", a, b, units) "
     "and of PropertyOf: {\"suffix\", \"general\": (name, help), \"arguments\": ((name, help), "
     "...)}."},
    {"input_table", inputTable, METH_NOARGS,
     "input_table()\n\nThe inputs: (letter, help, (unit symbol per code {codes}))."},
    {"input_pair_table", inputPairTable, METH_NOARGS,
     "input_pair_table()\n\nThe input pairs: (code, first letter, second letter)."},
    {"outcome_table", outcomeTable, METH_NOARGS,
     "outcome_table()\n\nThe outcomes by code: (name, text, has a number)."},
    {"reason_of_call", reasonOfCallText, METH_VARARGS,
     "reason_of_call(output, inputs, a, b, units)\n\nWhy a property function's call answers what it "
     "answers, naming the input or limit at fault in the call's units; 'ok' where a number comes."},
    {"derivative_coded", derivativeCoded, METH_O,
     "derivative_coded(letters)\n\nThe number the Derivative_ ufuncs take for three letters such as 'DPH', "
     "or None."},
    {"reason_of_derivative_call", reasonOfDerivativeCallText, METH_VARARGS,
     "reason_of_derivative_call(inputs, a, b, derivative, units)\n\nWhy DerivativeOf answers what it "
     "answers; 'ok' where a number comes."},
    {"phase_table", phaseTable, METH_NOARGS,
     "phase_table()\n\nThe engine's phases by code: their texts."},
    {"fluid_constants", fluidConstants, METH_O,
     "fluid_constants(units)\n\nThe fluid's constants in unit system {codes}: ((name, value, unit, "
     "description), ...)."},
    {"solve_saturations", solveSaturations, METH_VARARGS,
     "solve_saturations(function, by_pressure, given, units)\n\nThe phase equilibrium at each "
     "element: (liquid, vapour, outcome codes), every property of each phase."},
    {"input_pair_coded", inputPairCoded, METH_O,
     "input_pair_coded(code)\n\n(pair index, reversed) for a pair's code in either order and "
     "any case, or None."},
    {"property_named", propertyNamed, METH_O,
     "property_named(name)\n\nThe property's index for its name in any case, or None."},
    {"solve_states", solveStates, METH_VARARGS,
     "solve_states(function, pair, a, b, units, properties)\n\nEach state solved once and the "
     "properties of it: (values, outcome codes) of shape (len(properties), *a.shape), (phases, "
     "the states' own outcome codes) of a's shape."},
    {"cfd_command", cfdCommand, METH_VARARGS,
     "cfd_command(arguments)\n\nkorva-cfd with these arguments (texts): (exit code, output, errors); "
     "korva.cfd calls it."},
    {"set_threads", setThreads, METH_O,
     "set_threads(count)\n\nThe number of threads (1 to 1024) a large array is split across."},
    {"get_threads", getThreads, METH_NOARGS,
     "get_threads()\n\nThe number of threads a large array is split across."},
    {"available_cores", cores, METH_NOARGS,
     "available_cores()\n\nThe cores this process may run on."},
    {nullptr, nullptr, 0, nullptr},
};

// The docs above name the unit codes as {codes}, written out at import from
// korva.h's count of unit systems; the texts are kept for the functions made.
std::array<std::string, std::size(methods)> methodDocs;

// Each doc is written once per process. A later import in the same process finds methodDocs filled
// and keeps the pointer already in ml_doc.
void writeUnitCodesInMethodDocs() {
    constexpr std::string_view marker = "{codes}";
    for (std::size_t i = 0; methods[i].ml_name != nullptr; ++i) {
        // Written at an earlier import in this process; its functions may still read it.
        if (!methodDocs[i].empty()) {
            continue;
        }
        std::string doc = methods[i].ml_doc;
        // The search resumes where the replacement began. The range text, such as "0-7", holds no
        // marker, so the loop ends.
        for (std::size_t at = doc.find(marker); at != std::string::npos; at = doc.find(marker, at)) {
            doc.replace(at, marker.size(), unitCodeRange());
        }
        methodDocs[i] = std::move(doc);
        // ml_doc points into methodDocs, which has static storage and is not written again once
        // filled.
        methods[i].ml_doc = methodDocs[i].c_str();
    }
}

// m_size -1 marks a module whose state lives in globals, such as threadCount and the kept ufunc
// arrays, rather than in per-module memory.
PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "korva._korva",
    "The worksheet functions and the property functions as NumPy ufuncs.",
    -1,
    methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// The loops read this, possibly without the GIL, which is why threadCount is atomic.
int threadSetting() { return threadCount.load(std::memory_order_relaxed); }

}  // namespace korva::python

// Python finds the module by this name.
PyMODINIT_FUNC PyInit__korva() {  // NOLINT(bugprone-reserved-identifier)
    using namespace korva::python;
    // import_array and import_umath fill NumPy's API tables and return nullptr from this function
    // with an error set when NumPy cannot be loaded. Both must come before any NumPy call.
    import_array();
    import_umath();
    // The main thread is noted before any ufunc can run, so onMainThread answers correctly from
    // the first call.
    if (!recordMainThread()) {
        return nullptr;
    }
    // Runs before PyModule_Create, which is given this same methods table.
    writeUnitCodesInMethodDocs();
    PyObject* module = PyModule_Create(&moduleDefinition);
    if (module == nullptr) {
        return nullptr;
    }
    // Each import sets the thread count to the cores available, replacing any earlier set_threads
    // value.
    threadCount.store(availableCores());
    // Python code can read FALLBACK_UNIT_SYSTEM to know which unit system an out-of-range code
    // acts as.
    if (PyModule_AddStringConstant(module, "__version__", KORVA_PYTHON_VERSION) < 0 ||
        PyModule_AddIntConstant(module, "FALLBACK_UNIT_SYSTEM", korva_fallback_unit_system()) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    // The ufuncs are added in this order, worksheet ufuncs first. A failure drops the module, and
    // the error already set becomes the import error.
    if (addWorksheetUfuncs(module) < 0 || addPropertyUfuncs(module) < 0 || addDerivativeUfuncs(module) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
