#include "python/src/derivative_ufuncs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "korva.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/written_text.h"
#include "python/src/worksheet_loops.h"

namespace korva::python {

namespace {

// A derivative's three codes (korva_derivative_code's: places in
// korva_derivative_letters()).
struct DerivativeCode {
    int of;
    int withRespectTo;
    int heldConstant;
};

// A derivative's number: of, with respect to and held constant as base-16
// digits (0x234 is (dD/dP) at constant H), so that a number outside them
// names no derivative.
constexpr std::int64_t numberOf(const DerivativeCode& code) {
    return std::int64_t{code.of} * 256 + std::int64_t{code.withRespectTo} * 16 + std::int64_t{code.heldConstant};
}

// Fewer than 16 letters, so that each fits its digit.
const std::int64_t letterCount = static_cast<std::int64_t>(std::string_view(korva_derivative_letters()).size());

std::optional<DerivativeCode> codeOfNumber(std::int64_t number) {
    const auto digit = [](std::int64_t d) { return d >= 0 && d < letterCount; };
    const std::int64_t of = number / 256, by = number / 16 % 16, held = number % 16;
    if (number < 0 || !digit(of) || !digit(by) || !digit(held)) {
        return std::nullopt;
    }
    return DerivativeCode{static_cast<int>(of), static_cast<int>(by), static_cast<int>(held)};
}

struct DerivativeFunction {
    int pair;  // korva.h's code
};

template <class Code>
void derivativeLoop(char** args, const std::intptr_t* dimensions, const std::intptr_t* steps, void* data) {
    const DerivativeFunction function = *static_cast<const DerivativeFunction*>(data);
    forEachElement(args, dimensions, steps, [&](const auto& at) {
        const int units = unitSystemOfCode(load<Code>(at(3)));
        const std::optional<DerivativeCode> code = codeOfNumber(load<std::int64_t>(at(2)));
        double result = std::numeric_limits<double>::quiet_NaN();
        if (code) {
            korva_derivative_of(function.pair, load<double>(at(0)), load<double>(at(1)), code->of,
                                code->withRespectTo, code->heldConstant, units, &result);
        }
        std::memcpy(at(4), &result, sizeof result);
    });
}

constexpr std::array<PyUFuncGenericFunction, loopCount> loops = {
    &derivativeLoop<std::int32_t>,
    &derivativeLoop<std::int64_t>,
    &derivativeLoop<std::uint64_t>,
};

// The states as float64, the derivative's number as int64, the unit code, the result.
constexpr std::array<char, loopCount * 5> types = [] {
    constexpr std::array<char, loopCount> codes = {NPY_INT32, NPY_INT64, NPY_UINT64};
    std::array<char, loopCount * 5> t{};
    for (std::size_t loop = 0; loop < loopCount; ++loop) {
        t[loop * 5 + 0] = NPY_DOUBLE;
        t[loop * 5 + 1] = NPY_DOUBLE;
        t[loop * 5 + 2] = NPY_INT64;
        t[loop * 5 + 3] = codes[loop];
        t[loop * 5 + 4] = NPY_DOUBLE;
    }
    return t;
}();

// NumPy keeps the pointers handed to each ufunc for the life of the process.
struct DerivativeUfuncStorage {
    DerivativeFunction function;
    std::array<void*, loopCount> data;
    std::string name;
    std::string doc;
};
std::array<DerivativeUfuncStorage, KORVA_PAIR_COUNT> storage;

int resolveTypes(PyUFuncObject* ufunc, NPY_CASTING casting, PyArrayObject** operands, PyObject* typeTuple,
                 PyArray_Descr** outDtypes) {
    const int pair = static_cast<const DerivativeFunction*>(ufunc->data[0])->pair;
    for (int k = 0; k < 4; ++k) {
        PyArray_Descr* descr = PyArray_DESCR(operands[k]);
        if (k < 2 && !acceptableState(descr)) {
            const std::string letter{korva_input_pair_name(pair)[k]};
            return refuseArgument(ufunc->name, letter.c_str(), korva_input_pair_help(pair, k), false, descr);
        }
        if (k == 2 && !acceptableUnitCode(descr)) {
            PyErr_Format(PyExc_TypeError,
                         "%s(): argument 'derivative' must be the integer korva.derivative_code gives for three "
                         "letters such as 'DPH'",
                         ufunc->name);
            return -1;
        }
        if (k == 3 && !acceptableUnitCode(descr)) {
            return refuseArgument(ufunc->name, korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME),
                                  korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_HELP), true, descr);
        }
    }
    return PyUFunc_DefaultTypeResolver(ufunc, casting, operands, typeTuple, outDtypes);
}

}  // namespace

int addDerivativeUfuncs(PyObject* module) {
    for (int pair = 0; pair < KORVA_PAIR_COUNT; ++pair) {
        DerivativeUfuncStorage& kept = storage[static_cast<std::size_t>(pair)];
        kept.function = {pair};
        kept.data.fill(&kept.function);
        if (kept.name.empty()) {
            kept.name = std::string("Derivative_") + korva_input_pair_name(pair);
            kept.doc = std::string(korva_function_text(KORVA_TEXT_DERIVATIVE_FUNCTION_HELP)) + ", the state at (" +
                       korva_input_pair_help(pair, 0) + ", " + korva_input_pair_help(pair, 1) + "): " + kept.name +
                       "(a, b, derivative, units), derivative the number korva.derivative_code gives for "
                       "three letters (" +
                       korva_function_text(KORVA_TEXT_DERIVATIVE_ARGUMENT_HELP) + "). NaN where none exists.";
        }
        PyObject* ufunc = PyUFunc_FromFuncAndData(const_cast<PyUFuncGenericFunction*>(loops.data()),
                                                  kept.data.data(), const_cast<char*>(types.data()),
                                                  static_cast<int>(loopCount), 4, 1, PyUFunc_None,
                                                  kept.name.c_str(), kept.doc.c_str(), 0);
        if (ufunc == nullptr) {
            return -1;
        }
        reinterpret_cast<PyUFuncObject*>(ufunc)->type_resolver = &resolveTypes;
        if (PyModule_AddObject(module, kept.name.c_str(), ufunc) < 0) {
            Py_DECREF(ufunc);
            return -1;
        }
    }
    return 0;
}

PyObject* derivativeCoded(PyObject* /*module*/, PyObject* code) {
    if (!PyUnicode_Check(code)) {
        PyErr_SetString(PyExc_TypeError, "the derivative must be a str of three letters such as 'DPH'");
        return nullptr;
    }
    Py_ssize_t length = 0;
    const char* text = PyUnicode_AsUTF8AndSize(code, &length);
    if (text == nullptr) {
        return nullptr;
    }
    // A NUL inside would end the C library's reading of the text early.
    DerivativeCode coded{};
    if (std::string_view(text, static_cast<std::size_t>(length)).find('\0') != std::string_view::npos ||
        korva_derivative_code(text, static_cast<std::size_t>(length), &coded.of, &coded.withRespectTo,
                              &coded.heldConstant) != 0) {
        Py_RETURN_NONE;
    }
    return PyLong_FromLongLong(numberOf(coded));
}

PyObject* reasonOfDerivativeCallText(PyObject* /*module*/, PyObject* args) {
    const char* pair = nullptr;
    Py_ssize_t pairLength = 0;
    const char* code = nullptr;
    Py_ssize_t codeLength = 0;
    double a = 0.0;
    double b = 0.0;
    int units = 0;
    if (!PyArg_ParseTuple(args, "s#dds#i", &pair, &pairLength, &a, &b, &code, &codeLength, &units)) {
        return nullptr;
    }
    return writtenText([&](char* buffer, std::size_t size) {
        return korva_derivative_reason(pair, static_cast<std::size_t>(pairLength), a, b, code,
                                       static_cast<std::size_t>(codeLength), units, buffer, size);
    });
}

}  // namespace korva::python
