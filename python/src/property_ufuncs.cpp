/*
 * Registers one ufunc per property and input pair. PropertyFamily is the traits type UfuncFamily
 * reads: the input dtypes, the inner loop per unit-code integer type, the refusal of unsupported
 * dtypes, and the name and docstring. Each ufunc's PropertyFunction is stored in the file-static
 * kept array, so its slot stays at one address for the program's lifetime.
 */
#include "python/src/property_ufuncs.h"

#include <array>
#include <cstddef>
#include <string>

#include "korva.h"
#include "python/src/property_docstrings.h"
#include "python/src/property_loops.h"
#include "python/src/ufunc_arguments.h"
#include "python/src/ufunc_family.h"

namespace korva::python {

namespace {

struct PropertyFamily {
    using Function = PropertyFunction;
    static constexpr std::array<char, 2> inputTypes = {NPY_DOUBLE, NPY_DOUBLE};
    template <class Code>
    static constexpr PyUFuncGenericFunction loop = &propertyLoop<Code>;

    static int refuse(const Function& f, const char* ufunc, int input, PyArray_Descr* descr) {
        // Argument 2 is the unit code. Arguments 0 and 1 are the pair's inputs, refused with
        // reference to that pair.
        return input == 2 ? refuseUnitCode(ufunc, descr) : refusePairInput(ufunc, f.pair, input, descr);
    }
    static std::string nameOf(const Function& f) { return propertyUfuncName(f.property, f.pair); }
    static std::string docstringOf(const Function& f) { return propertyDocstringOf(f.property, f.pair); }
};

// The array is filled property-major below: property p with pair q lands in slot p *
// KORVA_PAIR_COUNT + q.
std::array<KeptUfunc<PropertyFunction>, std::size_t{KORVA_PROPERTY_COUNT} * KORVA_PAIR_COUNT> kept;

}  // namespace

int addPropertyUfuncs(PyObject* module) {
    std::size_t index = 0;
    for (int property = 0; property < KORVA_PROPERTY_COUNT; ++property) {
        for (int pair = 0; pair < KORVA_PAIR_COUNT; ++pair) {
            KeptUfunc<PropertyFunction>& ufunc = kept[index++];
            ufunc.function = {property, pair};
            // The first failure stops registration and answers -1, with the Python error left set.
            if (UfuncFamily<PropertyFamily>::add(module, ufunc) < 0) {
                return -1;
            }
        }
    }
    return 0;
}

}  // namespace korva::python
