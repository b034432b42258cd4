/*
 * Makes NumPy ufuncs for partial derivatives, one per input pair, and the Python helpers around
 * them. A derivative's three letter codes are packed into one integer by numberOf, which callers
 * get from derivativeCoded and pass as the third ufunc argument. Each element's loop unpacks it
 * with codeOfNumber and asks korva_derivative_of, leaving NaN where the number names no
 * derivative. addDerivativeUfuncs fills kept, one entry per pair, and adds each entry through
 * UfuncFamily.
 */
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
#include "python/src/ufunc_family.h"
#include "python/src/worksheet_loops.h"
#include "python/src/written_text.h"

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
    // For example, of 2, withRespectTo 3 and heldConstant 4 give 2*256 + 3*16 + 4 = 564, which is
    // 0x234.
    return std::int64_t{code.of} * 256 + std::int64_t{code.withRespectTo} * 16 + std::int64_t{code.heldConstant};
}

// Fewer than 16 letters, so that each fits its digit.
const std::int64_t letterCount = static_cast<std::int64_t>(std::string_view(korva_derivative_letters()).size());

std::optional<DerivativeCode> codeOfNumber(std::int64_t number) {
    const auto digit = [](std::int64_t d) { return d >= 0 && d < letterCount; };
    // Tracing 564: of = 564/256 = 2, by = 564/16 % 16 = 35 % 16 = 3, held = 564 % 16 = 4. The top
    // digit is not taken modulo 16, so a number with more than three hex digits keeps a large of,
    // and digit checks it like the others.
    const std::int64_t of = number / 256, by = number / 16 % 16, held = number % 16;
    // A negative number is refused outright, because truncating division would otherwise give it
    // digits of zero or below.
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
    // The data pointer is the DerivativeFunction given for this ufunc; its pair is copied once per
    // loop call.
    const DerivativeFunction function = *static_cast<const DerivativeFunction*>(data);
    forEachElement(args, dimensions, steps, [&](const auto& at) {
        // Argument 3 is the unit code, read as this instantiation's Code type and mapped by
        // unitSystemOfCode. Argument 4 is the output.
        const int units = unitSystemOfCode(load<Code>(at(3)));
        const std::optional<DerivativeCode> code = codeOfNumber(load<std::int64_t>(at(2)));
        // result stays NaN when the number names no derivative, and also unless
        // korva_derivative_of writes it.
        double result = std::numeric_limits<double>::quiet_NaN();
        if (code) {
            korva_derivative_of(function.pair, load<double>(at(0)), load<double>(at(1)), code->of,
                                code->withRespectTo, code->heldConstant, units, &result);
        }
        // memcpy stores the double without assuming that the output pointer is aligned for double.
        std::memcpy(at(4), &result, sizeof result);
    });
}

// The states as float64, the derivative's number as int64, then the unit code.
struct DerivativeFamily {
    using Function = DerivativeFunction;
    static constexpr std::array<char, 3> inputTypes = {NPY_DOUBLE, NPY_DOUBLE, NPY_INT64};
    template <class Code>
    static constexpr PyUFuncGenericFunction loop = &derivativeLoop<Code>;

    // input is the argument's position. Positions 0 and 1 are the pair's state values, 2 is the
    // derivative number and anything past them is the unit code, and each is refused with its own
    // message and -1.
    static int refuse(const Function& f, const char* ufunc, int input, PyArray_Descr* descr) {
        if (input < 2) {
            return refusePairInput(ufunc, f.pair, input, descr);
        }
        if (input == 2) {
            PyErr_Format(PyExc_TypeError,
                         "%s(): argument 'derivative' must be the integer korva.derivative_code gives for three "
                         "letters such as 'DPH'",
                         ufunc);
            return -1;
        }
        return refuseUnitCode(ufunc, descr);
    }
    static std::string nameOf(const Function& f) {
        return std::string("Derivative_") + korva_input_pair_name(f.pair);
    }
    static std::string docstringOf(const Function& f) {
        return std::string(korva_function_text(KORVA_TEXT_DERIVATIVE_FUNCTION_HELP)) + ", the state at (" +
               korva_input_pair_help(f.pair, 0) + ", " + korva_input_pair_help(f.pair, 1) + "): " + nameOf(f) +
               "(a, b, derivative, units), derivative the number korva.derivative_code gives for "
               "three letters (" +
               korva_function_text(KORVA_TEXT_DERIVATIVE_ARGUMENT_HELP) + "). NaN where none exists.";
    }
};

// One entry per input pair, with static storage so that each entry lasts as long as the program.
// addDerivativeUfuncs fills it.
std::array<KeptUfunc<DerivativeFunction>, KORVA_PAIR_COUNT> kept;

}  // namespace

int addDerivativeUfuncs(PyObject* module) {
    for (int pair = 0; pair < KORVA_PAIR_COUNT; ++pair) {
        KeptUfunc<DerivativeFunction>& ufunc = kept[static_cast<std::size_t>(pair)];
        // The pair is set before add, which reads this entry.
        ufunc.function = {pair};
        // The loop stops at the first pair that fails and leaves its Python error set.
        if (UfuncFamily<DerivativeFamily>::add(module, ufunc) < 0) {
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
    // A NUL or a nonzero answer from korva_derivative_code both give None rather than an error, as
    // derivative_coded promises.
    if (std::string_view(text, static_cast<std::size_t>(length)).find('\0') != std::string_view::npos ||
        korva_derivative_code(text, static_cast<std::size_t>(length), &coded.of, &coded.withRespectTo,
                              &coded.heldConstant) != 0) {
        Py_RETURN_NONE;
    }
    // The packed number is what the Derivative_ ufuncs unpack with codeOfNumber.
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
    // s# gives a UTF-8 pointer and its length, which last while args holds the strings. units is a
    // plain int here and is not mapped through unitSystemOfCode.
    if (!PyArg_ParseTuple(args, "s#dds#i", &pair, &pairLength, &a, &b, &code, &codeLength, &units)) {
        return nullptr;
    }
    // writtenText supplies the buffer and its size for the text that korva_derivative_reason
    // writes.
    return writtenText([&](char* buffer, std::size_t size) {
        return korva_derivative_reason(pair, static_cast<std::size_t>(pairLength), a, b, code,
                                       static_cast<std::size_t>(codeLength), units, buffer, size);
    });
}

}  // namespace korva::python
