#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "python/src/numpy_api.h"
#include "python/src/ufunc_arguments.h"

// What the module's three families of ufuncs (the worksheet functions, the
// property functions, the derivatives) share: a loop per integer type of the
// unit code, the loops' type codes, the check of the arguments' types before
// NumPy picks a loop, and the making of each ufunc and its place in the module.
// A family is a struct that says what differs:
//
//   using Function = ...;                            what one ufunc computes; its loops' data
//   static constexpr std::array<char, N> inputTypes; the inputs before the unit code (NPY_DOUBLE: a state)
//   template <class Code>
//   static constexpr PyUFuncGenericFunction loop;   the loop for unit codes held as Code
//   static int refuse(const Function&, const char* ufunc, int input, PyArray_Descr*);
//                                                    the TypeError for an input of a refused type; -1
//   static std::string nameOf(const Function&);
//   static std::string docstringOf(const Function&);
//
// The unit code is the last input and the float64 result the one output.
namespace korva::python {

// Loops for unit codes as int32 (the worksheet's own), int64 (Python ints)
// and uint64, which no signed type holds; smaller integers cast to int32.
inline constexpr std::size_t loopCount = 3;

// The type codes of each loop: the family's inputs, the unit code, the
// float64 result.
template <std::size_t Inputs>
constexpr std::array<char, loopCount*(Inputs + 2)> loopTypesOf(const std::array<char, Inputs>& inputTypes) {
    constexpr std::array<char, loopCount> codes = {NPY_INT32, NPY_INT64, NPY_UINT64};
    std::array<char, loopCount*(Inputs + 2)> types{};
    for (std::size_t loop = 0; loop < loopCount; ++loop) {
        const std::size_t row = loop * (Inputs + 2);
        for (std::size_t k = 0; k < Inputs; ++k) {
            types[row + k] = inputTypes[k];
        }
        types[row + Inputs] = codes[loop];
        types[row + Inputs + 1] = NPY_DOUBLE;
    }
    return types;
}

// One ufunc's data: NumPy keeps the pointers handed to it for the life of
// the process.
template <class Function>
struct KeptUfunc {
    Function function{};
    std::array<void*, loopCount> data{};
    std::string name;
    std::string doc;
};

template <class Family>
class UfuncFamily {
  public:
    using Function = typename Family::Function;

    // Makes the ufunc of kept.function and adds it to the module under its
    // name. Answers -1 with Python's error set when either fails.
    static int add(PyObject* module, KeptUfunc<Function>& kept) {
        kept.data.fill(&kept.function);
        // A ufunc made earlier in this process may still point at the texts.
        if (kept.name.empty()) {
            kept.name = Family::nameOf(kept.function);
            kept.doc = Family::docstringOf(kept.function);
        }
        PyObject* ufunc = PyUFunc_FromFuncAndData(const_cast<PyUFuncGenericFunction*>(loops.data()),
                                                  kept.data.data(), const_cast<char*>(types.data()),
                                                  static_cast<int>(loopCount), inputs, 1, PyUFunc_None,
                                                  kept.name.c_str(), kept.doc.c_str(), 0);
        if (ufunc == nullptr) {
            return -1;
        }
        reinterpret_cast<PyUFuncObject*>(ufunc)->type_resolver = &resolveTypes;
        if (PyModule_AddObject(module, kept.name.c_str(), ufunc) < 0) {
            Py_DECREF(ufunc);
            return -1;
        }
        return 0;
    }

  private:
    static constexpr int inputs = static_cast<int>(Family::inputTypes.size()) + 1;

    static constexpr std::array<PyUFuncGenericFunction, loopCount> loops = {
        Family::template loop<std::int32_t>,
        Family::template loop<std::int64_t>,
        Family::template loop<std::uint64_t>,
    };

    static constexpr auto types = loopTypesOf(Family::inputTypes);

    // Refuses, naming the argument, a type NumPy would otherwise cast
    // silently or refuse in words of its own; the inputs in order, so the
    // first wrong one is named.
    static int resolveTypes(PyUFuncObject* ufunc, NPY_CASTING casting, PyArrayObject** operands,
                            PyObject* typeTuple, PyArray_Descr** outDtypes) {
        const Function& function = *static_cast<const Function*>(ufunc->data[0]);
        for (int k = 0; k < inputs; ++k) {
            PyArray_Descr* descr = PyArray_DESCR(operands[k]);
            const bool state = k < inputs - 1 && Family::inputTypes[static_cast<std::size_t>(k)] == NPY_DOUBLE;
            if (!(state ? acceptableState(descr) : acceptableUnitCode(descr))) {
                return Family::refuse(function, ufunc->name, k, descr);
            }
        }
        return PyUFunc_DefaultTypeResolver(ufunc, casting, operands, typeTuple, outDtypes);
    }
};

}  // namespace korva::python
