/*
 * Answers fluid_constants(units) from the engine's own constant list. It checks the code, then
 * builds one (name, value, unit symbol, description) tuple per constant, converting each value and
 * symbol with constantInUnits and constantUnitSymbol.
 */
#include "python/src/fluid_constants.h"

#include "properties/constant_list.h"
#include "worksheet/unit_systems.h"

namespace korva::python {

PyObject* fluidConstants(PyObject* /*module*/, PyObject* unitsArgument) {
    const long code = PyLong_AsLong(unitsArgument);
    // -1 is also a valid long, so only a set error means that the argument was not an int.
    if (code == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    if (code < 0 || code >= unitSystemCount) {
        return PyErr_Format(PyExc_ValueError,
                            "fluid_constants(): units must be a unit code 0-%d, not %ld",
                            unitSystemCount - 1, code);
    }
    const auto units = static_cast<UnitSystem>(code);
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(constantList.size()));
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t k = 0; k < constantList.size(); ++k) {
        const ConstantInfo& row = constantList[k];
        PyObject* item = Py_BuildValue("(sdss)", row.name, constantInUnits(row, units),
                                       constantUnitSymbol(row, units), row.description);
        if (item == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        // PyTuple_SetItem takes over item's reference, so no DECREF follows.
        PyTuple_SetItem(table, static_cast<Py_ssize_t>(k), item);
    }
    return table;
}

}  // namespace korva::python
