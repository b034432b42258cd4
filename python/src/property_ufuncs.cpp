#include "python/src/property_ufuncs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "python/src/property_docstrings.h"
#include "python/src/property_loops.h"
#include "python/src/ufunc_arguments.h"
#include "korva.h"

namespace korva::python {

namespace {

constexpr std::size_t functionCount = std::size_t{KORVA_PROPERTY_COUNT} * KORVA_PAIR_COUNT;

// NumPy keeps the pointers handed to each ufunc for the life of the process.
struct PropertyUfuncStorage {
    PropertyFunction function;
    std::array<void*, loopCount> data;
    std::string name;
    std::string doc;
};
std::array<PropertyUfuncStorage, functionCount> storage;

constexpr std::array<PyUFuncGenericFunction, loopCount> loops = {
    &propertyLoop<std::int32_t>,
    &propertyLoop<std::int64_t>,
    &propertyLoop<std::uint64_t>,
};

constexpr auto types = typesOf<2>();

int resolveTypes(PyUFuncObject* ufunc, NPY_CASTING casting, PyArrayObject** operands,
                 PyObject* typeTuple, PyArray_Descr** outDtypes) {
    const int pair = static_cast<const PropertyFunction*>(ufunc->data[0])->pair;
    for (int k = 0; k < 3; ++k) {
        PyArray_Descr* descr = PyArray_DESCR(operands[k]);
        const bool units = k == 2;
        if (!(units ? acceptableUnitCode(descr) : acceptableState(descr))) {
            const std::string letter = units ? korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME)
                                             : std::string{korva_input_pair_name(pair)[k]};
            return refuseArgument(ufunc->name, letter.c_str(),
                                  units ? korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_HELP)
                                        : korva_input_pair_help(pair, k),
                                  units, descr);
        }
    }
    return PyUFunc_DefaultTypeResolver(ufunc, casting, operands, typeTuple, outDtypes);
}

PyObject* makeUfunc(PropertyUfuncStorage& kept) {
    const PropertyFunction& f = kept.function;
    kept.data.fill(&kept.function);
    // A ufunc made earlier in this process may still point at the texts.
    if (kept.name.empty()) {
        kept.name = propertyUfuncName(f.property, f.pair);
        kept.doc = propertyDocstringOf(f.property, f.pair);
    }
    PyObject* ufunc =
        PyUFunc_FromFuncAndData(const_cast<PyUFuncGenericFunction*>(loops.data()), kept.data.data(),
                                const_cast<char*>(types.data()), static_cast<int>(loopCount), 3, 1,
                                PyUFunc_None, kept.name.c_str(), kept.doc.c_str(), 0);
    if (ufunc != nullptr) {
        reinterpret_cast<PyUFuncObject*>(ufunc)->type_resolver = &resolveTypes;
    }
    return ufunc;
}

}  // namespace

int addPropertyUfuncs(PyObject* module) {
    std::size_t index = 0;
    for (int property = 0; property < KORVA_PROPERTY_COUNT; ++property) {
        for (int pair = 0; pair < KORVA_PAIR_COUNT; ++pair) {
            PropertyUfuncStorage& kept = storage[index++];
            kept.function = {property, pair};
            PyObject* ufunc = makeUfunc(kept);
            if (ufunc == nullptr || PyModule_AddObject(module, kept.name.c_str(), ufunc) < 0) {
                Py_XDECREF(ufunc);
                return -1;
            }
        }
    }
    return 0;
}

}  // namespace korva::python
