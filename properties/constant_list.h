#pragma once

#include <array>
#include <cstddef>
#include <limits>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/range.h"
#include "units/unit_conversions.h"
#include "units/unit_systems.h"

namespace korva {

// The fluid's constants and the engine's range: the one list every host
// reads, in the caller's units or in the units a C name ends in. The order is
// the C interface's constant codes: a new constant goes at the end.
struct ConstantInfo {
    const char* name;         // Python's name
    const char* cName;        // the C interface's name, ending in its unit
    const char* description;
    double value;             // in the unit cName ends in
    Quantity quantity;        // what it measures, to convert it to the caller's units
    double toInternal;        // value times this is in the engine's units (K, kPa, kg/m3)
    const char* fixedUnit;    // the unit in every system, or nullptr to convert
};

namespace constant_rows {
using namespace FluidConstants;
namespace range = EngineRange;
// Molar densities (mol/dm3) times the molar mass (g/mol) are kg/m3.
inline constexpr std::array constantList = {
    ConstantInfo{"T_critical", "Tc_K", "critical temperature, as published", Tc, Quantity::Temperature, 1.0,
                 nullptr},
    ConstantInfo{"P_critical", "Pc_kPa", "critical pressure, as published", Pc, Quantity::Pressure, 1.0, nullptr},
    ConstantInfo{"D_critical", "Dc_mol_dm3", "critical density, as published", Dc, Quantity::Density, Mw,
                 nullptr},
    ConstantInfo{"gas_constant", "Rgas_J_molK", "molar gas constant", Rgas, Quantity::Fraction, 1.0,
                 "J/(mol·K)"},
    ConstantInfo{"molar_mass", "Mw_g_mol", "molar mass", Mw, Quantity::Fraction, 1.0, "g/mol"},
    ConstantInfo{"T_triple", "Ttp_K", "triple-point temperature", Ttp, Quantity::Temperature, 1.0, nullptr},
    ConstantInfo{"P_triple", "Ptp_kPa", "triple-point pressure", Ptp, Quantity::Pressure, 1.0, nullptr},
    ConstantInfo{"T_min", "Tmin_K", "lowest temperature of any state", range::Tmin_K, Quantity::Temperature, 1.0,
                 nullptr},
    ConstantInfo{"T_max_published", "TmaxPublished_K",
                 "highest temperature of the equation's published range; above it answers are extrapolated",
                 range::TmaxPublished_K, Quantity::Temperature, 1.0, nullptr},
    ConstantInfo{"T_max", "Tmax_K", "highest temperature of any state (extrapolated)", range::Tmax_K,
                 Quantity::Temperature, 1.0, nullptr},
    ConstantInfo{"P_min", "pmin_kPa", "lowest pressure of any state", range::pmin_kPa, Quantity::Pressure, 1.0,
                 nullptr},
    ConstantInfo{"P_max", "pmax_kPa", "highest pressure of any state", range::pmax_kPa, Quantity::Pressure, 1.0,
                 nullptr},
    ConstantInfo{"D_max_published", "DmaxPublished_mol_dm3",
                 "highest density of the published range; denser states are extrapolated",
                 range::rhoMaxPublished_molPerDm3, Quantity::Density, Mw, nullptr},
    ConstantInfo{"T_critical_equation", "TcEquation_K",
                 "the equation of state's own critical temperature, about 15 uK above the published one",
                 EquationCriticalPoint::T_K, Quantity::Temperature, 1.0, nullptr},
    ConstantInfo{"P_critical_equation", "PcEquation_kPa", "the equation of state's own critical pressure",
                 EquationCriticalPoint::p_kPa, Quantity::Pressure, 1.0, nullptr},
    ConstantInfo{"D_critical_equation", "DcEquation_kg_m3", "the equation of state's own critical density",
                 EquationCriticalPoint::rho_kgPerM3, Quantity::Density, 1.0, nullptr},
};
}  // namespace constant_rows
using constant_rows::constantList;

// A constant in the caller's units; NaN for a unit code that is not one of
// the eight.
inline double constantInUnits(const ConstantInfo& constant, Units units) {
    if (constant.fixedUnit != nullptr) {
        return constant.value;
    }
    return units.known ? inUnits(constant.quantity, constant.value * constant.toInternal, units)
                               : std::numeric_limits<double>::quiet_NaN();
}

// Its unit's symbol in the caller's system (UTF-8); nullptr for an unknown code.
inline const char* constantUnitSymbol(const ConstantInfo& constant, Units units) {
    if (constant.fixedUnit != nullptr) {
        return constant.fixedUnit;
    }
    return units.known ? unitSymbolOf(constant.quantity, units) : nullptr;
}

}  // namespace korva
