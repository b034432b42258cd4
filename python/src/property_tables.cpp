#include "python/src/property_tables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "python/src/property_docstrings.h"
#include "worksheet/function_table.h"
#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "worksheet/unit_systems.h"

namespace korva::python {

namespace {

// Whether a phase is one of the engine's; a new phase added there makes the
// compiler warn here (-Wswitch), so the table below grows with it.
bool knownPhase(Phase phase) {
    switch (phase) {
        case Phase::none:
        case Phase::liquid:
        case Phase::vapour:
        case Phase::supercritical:
        case Phase::twoPhase: return true;
    }
    return false;
}

PyObject* unitSymbols(Quantity quantity) {
    PyObject* symbols = PyTuple_New(unitSystemCount);
    if (symbols == nullptr) {
        return nullptr;
    }
    for (UnitSystem code = 0; code < unitSystemCount; ++code) {
        PyObject* symbol = PyUnicode_FromString(unitSymbolOf(quantity, code));
        if (symbol == nullptr) {
            Py_DECREF(symbols);
            return nullptr;
        }
        PyTuple_SetItem(symbols, code, symbol);
    }
    return symbols;
}

// A tuple of count rows, row(k) each (a new reference or nullptr).
template <class Row>
PyObject* tupleOf(std::size_t count, const Row& row) {
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(count));
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t k = 0; k < count; ++k) {
        PyObject* item = row(k);
        if (item == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SetItem(table, static_cast<Py_ssize_t>(k), item);
    }
    return table;
}

std::optional<std::string_view> textOf(PyObject* argument, const char* what) {
    if (!PyUnicode_Check(argument)) {
        PyObject* type = PyType_GetName(Py_TYPE(argument));
        PyErr_Format(PyExc_TypeError, "%s must be a str, not %V", what, type, "?");
        Py_XDECREF(type);
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(argument, &size);
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string_view(text, static_cast<std::size_t>(size));
}

}  // namespace

PyObject* propertyTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(propertyList.size(), [](std::size_t k) -> PyObject* {
        const PropertyInfo& info = propertyList[k];
        PyObject* ufuncs = tupleOf(inputPairList.size(), [&](std::size_t p) {
            return PyUnicode_FromString(
                propertyUfuncName(info.property, inputPairList[p].pair).c_str());
        });
        if (ufuncs == nullptr) {
            return nullptr;
        }
        PyObject* symbols = unitSymbols(info.quantity);
        if (symbols == nullptr) {
            Py_DECREF(ufuncs);
            return nullptr;
        }
        return Py_BuildValue("(ssssNN)", info.name,
                             (std::string(info.name) + KORVA_PROPERTY_FUNCTION_SUFFIX).c_str(),
                             info.help, info.description, symbols, ufuncs);
    });
}

PyObject* propertyFunctionTexts(PyObject* /*module*/, PyObject* /*unused*/) {
    return Py_BuildValue("{s:s,s:(ss),s:((ss)(ss)(ss)(ss))}", "suffix",
                         KORVA_PROPERTY_FUNCTION_SUFFIX, "general", KORVA_GENERAL_FUNCTION_NAME,
                         KORVA_GENERAL_FUNCTION_HELP, "arguments", KORVA_PAIR_ARGUMENT_NAME,
                         KORVA_PAIR_ARGUMENT_HELP, KORVA_FIRST_ARGUMENT_NAME,
                         KORVA_FIRST_ARGUMENT_HELP, KORVA_SECOND_ARGUMENT_NAME,
                         KORVA_SECOND_ARGUMENT_HELP, unitsArgumentName, unitsArgumentHelp);
}

PyObject* inputTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(inputList.size(), [](std::size_t k) -> PyObject* {
        const InputInfo& info = inputList[k];
        PyObject* symbols = unitSymbols(info.quantity);
        if (symbols == nullptr) {
            return nullptr;
        }
        return Py_BuildValue("(s#sN)", &info.letter, Py_ssize_t{1}, info.help, symbols);
    });
}

PyObject* inputPairTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(inputPairList.size(), [](std::size_t k) {
        const InputPairInfo& info = inputPairList[k];
        return Py_BuildValue("(ss#s#)", info.code, &info.first.letter, Py_ssize_t{1},
                             &info.second.letter, Py_ssize_t{1});
    });
}

PyObject* outcomeTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(outcomeList.size(), [](std::size_t k) {
        const OutcomeInfo& info = outcomeList[k];
        return Py_BuildValue("(ssN)", info.constant, info.text,
                             PyBool_FromLong(hasNumber(info.outcome) ? 1 : 0));
    });
}

PyObject* reasonOfCallText(PyObject* /*module*/, PyObject* args) {
    const char* output = nullptr;
    Py_ssize_t outputLength = 0;
    const char* code = nullptr;
    Py_ssize_t codeLength = 0;
    double a = 0.0;
    double b = 0.0;
    int units = 0;
    if (!PyArg_ParseTuple(args, "s#s#ddi", &output, &outputLength, &code, &codeLength, &a, &b, &units)) {
        return nullptr;
    }
    const std::string text =
        reasonOfCall(std::string_view(output, static_cast<std::size_t>(outputLength)),
                     std::string_view(code, static_cast<std::size_t>(codeLength)), a, b, units);
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyObject* phaseTable(PyObject* /*module*/, PyObject* /*unused*/) {
    std::size_t count = 0;
    while (knownPhase(static_cast<Phase>(count))) {
        ++count;
    }
    return tupleOf(count, [](std::size_t k) {
        return PyUnicode_FromString(phaseText(static_cast<Phase>(k)));
    });
}

PyObject* inputPairCoded(PyObject* /*module*/, PyObject* code) {
    const std::optional<std::string_view> text = textOf(code, "the input pair's code");
    if (!text) {
        return nullptr;
    }
    const std::optional<InputPairCode> coded = korva::inputPairCoded(*text);
    if (!coded) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(nN)", static_cast<Py_ssize_t>(coded->pair),
                         PyBool_FromLong(coded->reversed ? 1 : 0));
}

PyObject* propertyNamed(PyObject* /*module*/, PyObject* name) {
    const std::optional<std::string_view> text = textOf(name, "the property's name");
    if (!text) {
        return nullptr;
    }
    const std::optional<Property> property = korva::propertyNamed(*text);
    if (!property) {
        Py_RETURN_NONE;
    }
    return PyLong_FromSize_t(static_cast<std::size_t>(*property));
}

}  // namespace korva::python
