#pragma once

#include <string>

#include "worksheet/unit_systems.h"

// A name for each unit system made of its units, as Python constants spell
// it: temperature, pressure, then energy (the energy unit also fixes the
// volume unit: ft3/lb with Btu, m3/kg otherwise). DEGF_PSIA_BTU is code 0.
namespace korva::python {

inline const char* nameOf(TemperatureUnit unit) {
    constexpr const char* names[] = {"DEGF", "DEGC", "K"};
    return names[static_cast<int>(unit)];
}
inline const char* nameOf(PressureUnit unit) {
    constexpr const char* names[] = {"PSIA", "PSIG", "BAR", "MPA", "KGFCM2", "KPA"};
    return names[static_cast<int>(unit)];
}
inline const char* nameOf(EnergyUnit unit) {
    constexpr const char* names[] = {"BTU", "KJ", "KCAL"};
    return names[static_cast<int>(unit)];
}

inline std::string unitSystemName(UnitSystem units) {
    const UnitSystemRow& row = unitSystemOf(units);
    return std::string(nameOf(row.temperature)) + "_" + nameOf(row.pressure) + "_" +
           nameOf(row.energy);
}

}  // namespace korva::python
