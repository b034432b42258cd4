#include "python/src/fluid_constants.h"

#include <array>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/range.h"
#include "worksheet/unit_conversions.h"
#include "worksheet/unit_systems.h"

namespace korva::python {

namespace {

struct ConstantRow {
    const char* name;
    double internal;  // K, kPa, kg/m3 or g/mol
    Quantity quantity;
    const char* description;
    const char* fixedUnit = nullptr;  // the unit in every system, or nullptr to convert
};

using namespace FluidConstants;
// Molar densities (mol/dm3) times the molar mass (g/mol) are kg/m3.
constexpr std::array constantRows = {
    ConstantRow{"molar_mass", Mw, Quantity::Fraction, "molar mass", "g/mol"},
    ConstantRow{"T_critical", Tc, Quantity::Temperature, "critical temperature, as published"},
    ConstantRow{"P_critical", Pc, Quantity::Pressure, "critical pressure, as published"},
    ConstantRow{"D_critical", Dc * Mw, Quantity::Density, "critical density, as published"},
    ConstantRow{"T_critical_equation", EquationCriticalPoint::T_K, Quantity::Temperature,
                "critical temperature of the equation of state itself"},
    ConstantRow{"P_critical_equation", EquationCriticalPoint::p_kPa, Quantity::Pressure,
                "critical pressure of the equation of state itself"},
    ConstantRow{"D_critical_equation", EquationCriticalPoint::rho_kgPerM3, Quantity::Density,
                "critical density of the equation of state itself"},
    ConstantRow{"T_triple", Ttp, Quantity::Temperature, "triple-point temperature"},
    ConstantRow{"P_triple", Ptp, Quantity::Pressure, "triple-point pressure"},
    ConstantRow{"T_min", EngineRange::Tmin_K, Quantity::Temperature,
                "lowest temperature of the equation's range"},
    ConstantRow{"T_max_published", EngineRange::TmaxPublished_K, Quantity::Temperature,
                "highest temperature of the published range; above it answers are extrapolated"},
    ConstantRow{"T_max", EngineRange::Tmax_K, Quantity::Temperature,
                "highest temperature the engine answers (extrapolated)"},
    ConstantRow{"P_max", EngineRange::pmax_kPa, Quantity::Pressure,
                "highest pressure of the equation's range"},
    ConstantRow{"D_max_published", EngineRange::rhoMaxPublished_molPerDm3 * Mw, Quantity::Density,
                "highest density of the published range; denser answers are extrapolated"},
};

}  // namespace

PyObject* fluidConstants(PyObject* /*module*/, PyObject* unitsArgument) {
    const long code = PyLong_AsLong(unitsArgument);
    if (code == -1 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    if (code < 0 || code >= unitSystemCount) {
        return PyErr_Format(PyExc_ValueError,
                            "fluid_constants(): units must be a unit code 0-%d, not %ld",
                            unitSystemCount - 1, code);
    }
    const auto units = static_cast<UnitSystem>(code);
    PyObject* table = PyTuple_New(static_cast<Py_ssize_t>(constantRows.size()));
    if (table == nullptr) {
        return nullptr;
    }
    for (std::size_t k = 0; k < constantRows.size(); ++k) {
        const ConstantRow& row = constantRows[k];
        const bool fixed = row.fixedUnit != nullptr;
        PyObject* item = Py_BuildValue(
            "(sdss)", row.name, fixed ? row.internal : inUnits(row.quantity, row.internal, units),
            fixed ? row.fixedUnit : unitSymbolOf(row.quantity, units), row.description);
        if (item == nullptr) {
            Py_DECREF(table);
            return nullptr;
        }
        PyTuple_SetItem(table, static_cast<Py_ssize_t>(k), item);
    }
    return table;
}

}  // namespace korva::python
