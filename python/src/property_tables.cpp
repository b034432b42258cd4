/*
 * Exposes korva.h's lists to Python as plain tuples and a dict: properties, inputs, input pairs,
 * outcomes, phases and function texts. It also parses names and pair codes back into table
 * indices. Every table is built by tupleOf, which calls a row builder per index and drops the
 * partial tuple if a row fails. Each function therefore answers a new reference, or nullptr with a
 * Python error set. unitSymbols supplies the per-unit-system symbol tuples nested in property and
 * input rows. textOf turns a str argument into a view of its UTF-8 bytes for the lookups.
 */
#include "python/src/property_tables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "korva.h"
#include "python/src/property_docstrings.h"
#include "python/src/written_text.h"

namespace korva::python {

namespace {

// A unit symbol per unit system, symbolOf(code) each.
template <class Symbol>
PyObject* unitSymbols(const Symbol& symbolOf) {
    // The tuple starts with empty slots. On a failed symbol, Py_DECREF frees the symbols set so
    // far and skips the empty slots.
    PyObject* symbols = PyTuple_New(korva_unit_system_count());
    if (symbols == nullptr) {
        return nullptr;
    }
    for (int code = 0; code < korva_unit_system_count(); ++code) {
        PyObject* symbol = PyUnicode_FromString(symbolOf(code));
        if (symbol == nullptr) {
            Py_DECREF(symbols);
            return nullptr;
        }
        // PyTuple_SetItem steals the reference, so symbol needs no decref of its own.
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
        // row(k) must answer a new reference, which SetItem below steals. On nullptr, the error
        // the row set is left for the caller.
        PyObject* item = row(k);
        if (item == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SetItem(table, static_cast<Py_ssize_t>(k), item);
    }
    return table;
}

// A name or code as the C library reads it: a text with a NUL byte inside
// names nothing, where the C library would read only its start.
std::optional<std::string_view> textOf(PyObject* argument, const char* what) {
    if (!PyUnicode_Check(argument)) {
        PyObject* type = PyType_GetName(Py_TYPE(argument));
        // If PyType_GetName fails, type is null and %V prints "?" in its place.
        PyErr_Format(PyExc_TypeError, "%s must be a str, not %V", what, type, "?");
        Py_XDECREF(type);
        return std::nullopt;
    }
    Py_ssize_t size = 0;
    // The length is kept so that the callers' find can see an embedded NUL. The UTF-8 buffer
    // belongs to argument, which outlives the lookup in the same call.
    const char* text = PyUnicode_AsUTF8AndSize(argument, &size);
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string_view(text, static_cast<std::size_t>(size));
}

}  // namespace

PyObject* propertyTable(PyObject* /*module*/, PyObject* /*unused*/) {
    // Each row's two inner tuples are built first and passed to Py_BuildValue with N, which takes
    // over their references. Only the error paths before that call decref them.
    return tupleOf(static_cast<std::size_t>(korva_property_count()), [](std::size_t k) -> PyObject* {
        const int property = static_cast<int>(k);
        PyObject* ufuncs = tupleOf(static_cast<std::size_t>(korva_input_pair_count()), [&](std::size_t p) {
            return PyUnicode_FromString(propertyUfuncName(property, static_cast<int>(p)).c_str());
        });
        if (ufuncs == nullptr) {
            return nullptr;
        }
        PyObject* symbols = unitSymbols([&](int units) { return korva_property_unit(property, units); });
        if (symbols == nullptr) {
            Py_DECREF(ufuncs);
            return nullptr;
        }
        const char* name = korva_property_name(property);
        // The second item is the spreadsheet function's name, the property name followed by the
        // suffix text. The temporary string behind c_str lives until Py_BuildValue returns.
        return Py_BuildValue("(ssssNN)", name,
                             (std::string(name) + korva_function_text(KORVA_TEXT_PROPERTY_FUNCTION_SUFFIX)).c_str(),
                             korva_property_help(property), korva_property_description(property), symbols, ufuncs);
    });
}

PyObject* propertyFunctionTexts(PyObject* /*module*/, PyObject* /*unused*/) {
    const auto text = [](int which) { return korva_function_text(which); };
    // "arguments" lists four (name, help) pairs in call order: the pair's code, the first input,
    // the second input and the unit code.
    return Py_BuildValue("{s:s,s:(ss),s:((ss)(ss)(ss)(ss))}", "suffix", text(KORVA_TEXT_PROPERTY_FUNCTION_SUFFIX),
                         "general", text(KORVA_TEXT_GENERAL_FUNCTION_NAME), text(KORVA_TEXT_GENERAL_FUNCTION_HELP),
                         "arguments", text(KORVA_TEXT_PAIR_ARGUMENT_NAME), text(KORVA_TEXT_PAIR_ARGUMENT_HELP),
                         text(KORVA_TEXT_FIRST_ARGUMENT_NAME), text(KORVA_TEXT_FIRST_ARGUMENT_HELP),
                         text(KORVA_TEXT_SECOND_ARGUMENT_NAME), text(KORVA_TEXT_SECOND_ARGUMENT_HELP),
                         text(KORVA_TEXT_UNITS_ARGUMENT_NAME), text(KORVA_TEXT_UNITS_ARGUMENT_HELP));
}

PyObject* inputTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(static_cast<std::size_t>(korva_input_count()), [](std::size_t k) -> PyObject* {
        const int input = static_cast<int>(k);
        PyObject* symbols = unitSymbols([&](int units) { return korva_input_unit(input, units); });
        if (symbols == nullptr) {
            return nullptr;
        }
        // The letter is a single char, not a NUL-terminated text, so s# with length 1 makes it a
        // one-character str.
        const char letter = static_cast<char>(korva_input_letter(input));
        return Py_BuildValue("(s#sN)", &letter, Py_ssize_t{1}, korva_input_help(input), symbols);
    });
}

PyObject* inputPairTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(static_cast<std::size_t>(korva_input_pair_count()), [](std::size_t k) {
        const char* code = korva_input_pair_name(static_cast<int>(k));
        // The code's first and second characters become the two letters through s# of length 1 at
        // code and code + 1. For example, "PH" gives ("PH", "P", "H").
        return Py_BuildValue("(ss#s#)", code, code, Py_ssize_t{1}, code + 1, Py_ssize_t{1});
    });
}

PyObject* outcomeTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(KORVA_OUTCOME_COUNT, [](std::size_t k) {
        const int code = static_cast<int>(k);
        // The third item is True only for KORVA_OK and KORVA_EXTRAPOLATED.
        return Py_BuildValue("(ssN)", korva_outcome_identifier(code), korva_outcome_text(code),
                             PyBool_FromLong(code == KORVA_OK || code == KORVA_EXTRAPOLATED ? 1 : 0));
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
    // s# passes each text with its length, so the lengths reach korva_reason as given. writtenText
    // calls the lambda with a buffer and that buffer's size.
    if (!PyArg_ParseTuple(args, "s#s#ddi", &output, &outputLength, &code, &codeLength, &a, &b, &units)) {
        return nullptr;
    }
    return writtenText([&](char* buffer, std::size_t size) {
        return korva_reason(output, static_cast<std::size_t>(outputLength), code, static_cast<std::size_t>(codeLength),
                            a, b, units, buffer, size);
    });
}

PyObject* phaseTable(PyObject* /*module*/, PyObject* /*unused*/) {
    return tupleOf(KORVA_PHASE_COUNT, [](std::size_t k) { return PyUnicode_FromString(korva_phase_text(static_cast<int>(k))); });
}

PyObject* inputPairCoded(PyObject* /*module*/, PyObject* code) {
    const std::optional<std::string_view> text = textOf(code, "the input pair's code");
    if (!text) {
        return nullptr;
    }
    int reversed = 0;
    // The C lookup would read only the part before a NUL, so a text containing one counts as no
    // pair (-1) and is answered with None.
    const int pair = text->find('\0') == std::string_view::npos
                         ? korva_input_pair_code(text->data(), text->size(), &reversed)
                         : -1;
    if (pair < 0) {
        Py_RETURN_NONE;
    }
    // The answer is the pair's index together with korva_input_pair_code's reversed flag as a
    // bool.
    return Py_BuildValue("(nN)", static_cast<Py_ssize_t>(pair), PyBool_FromLong(reversed));
}

PyObject* propertyNamed(PyObject* /*module*/, PyObject* name) {
    const std::optional<std::string_view> text = textOf(name, "the property's name");
    if (!text) {
        return nullptr;
    }
    // The NUL rule is the same as in inputPairCoded. An unknown name answers None, not an error.
    const int property =
        text->find('\0') == std::string_view::npos ? korva_property_code(text->data(), text->size()) : -1;
    if (property < 0) {
        Py_RETURN_NONE;
    }
    return PyLong_FromLong(property);
}

}  // namespace korva::python
