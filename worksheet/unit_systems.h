#pragma once

#include <array>
#include <cstdint>

namespace korva {

// The caller's unit system: a signed 32-bit code, 0-7; any other code acts as 7.
using UnitSystem = std::int32_t;

// What a worksheet value measures, and so which unit of a unit system it is in.
// The compressibility factor is dimensionless and never converted.
enum class Quantity { Temperature, Pressure, Volume, Enthalpy, Entropy, Compressibility };

// The eight unit systems as data: which unit each quantity is given in.
enum class TemperatureUnit { Fahrenheit, Celsius, Kelvin };
enum class PressureUnit { Psia, Psig, Bar, MPa, KgfPerCm2, KPa };
enum class VolumeUnit { CubicFeetPerPound, CubicMetresPerKg };
enum class EnergyUnit { Btu, KJ, Kcal };  // per pound (per lb and degF) or per kg (per kg and K)

struct UnitSystemRow {
    TemperatureUnit temperature;
    PressureUnit pressure;
    VolumeUnit volume;
    EnergyUnit energy;
};

inline constexpr std::array<UnitSystemRow, 8> unitSystemTable = {{
    {TemperatureUnit::Fahrenheit, PressureUnit::Psia, VolumeUnit::CubicFeetPerPound, EnergyUnit::Btu},
    {TemperatureUnit::Celsius, PressureUnit::Bar, VolumeUnit::CubicMetresPerKg, EnergyUnit::KJ},
    {TemperatureUnit::Fahrenheit, PressureUnit::Psig, VolumeUnit::CubicFeetPerPound, EnergyUnit::Btu},
    {TemperatureUnit::Kelvin, PressureUnit::MPa, VolumeUnit::CubicMetresPerKg, EnergyUnit::KJ},
    {TemperatureUnit::Celsius, PressureUnit::KPa, VolumeUnit::CubicMetresPerKg, EnergyUnit::KJ},
    {TemperatureUnit::Celsius, PressureUnit::Bar, VolumeUnit::CubicMetresPerKg, EnergyUnit::Kcal},
    {TemperatureUnit::Celsius, PressureUnit::KgfPerCm2, VolumeUnit::CubicMetresPerKg, EnergyUnit::Kcal},
    {TemperatureUnit::Kelvin, PressureUnit::KPa, VolumeUnit::CubicMetresPerKg, EnergyUnit::KJ},
}};

// The number of defined codes, 0 to unitSystemCount - 1.
inline constexpr UnitSystem unitSystemCount = static_cast<UnitSystem>(unitSystemTable.size());
// What every code outside the table means: K, kPa, m3/kg, kJ/kg.
inline constexpr UnitSystem fallbackUnitSystem = 7;

// Codes outside the table behave exactly like the fallback code.
inline constexpr const UnitSystemRow& unitSystemOf(UnitSystem units) {
    return (units >= 0 && units < unitSystemCount) ? unitSystemTable[static_cast<unsigned>(units)]
                                                   : unitSystemTable[fallbackUnitSystem];
}

// How a unit is written in labels and listings (UTF-8).
inline constexpr const char* symbolOf(TemperatureUnit unit) {
    constexpr const char* symbols[] = {"°F", "°C", "K"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* symbolOf(PressureUnit unit) {
    constexpr const char* symbols[] = {"psia", "psig", "bar", "MPa", "kgf/cm²", "kPa"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* symbolOf(VolumeUnit unit) {
    constexpr const char* symbols[] = {"ft³/lb", "m³/kg"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* enthalpySymbolOf(EnergyUnit unit) {
    constexpr const char* symbols[] = {"Btu/lb", "kJ/kg", "kcal/kg"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* entropySymbolOf(EnergyUnit unit) {
    constexpr const char* symbols[] = {"Btu/(lb·°F)", "kJ/(kg·K)", "kcal/(kg·K)"};
    return symbols[static_cast<int>(unit)];
}

// The unit a quantity is given in under a unit system; "" for the
// dimensionless compressibility factor.
inline constexpr const char* unitSymbolOf(Quantity quantity, UnitSystem units) {
    const UnitSystemRow& row = unitSystemOf(units);
    switch (quantity) {
        case Quantity::Temperature: return symbolOf(row.temperature);
        case Quantity::Pressure: return symbolOf(row.pressure);
        case Quantity::Volume: return symbolOf(row.volume);
        case Quantity::Enthalpy: return enthalpySymbolOf(row.energy);
        case Quantity::Entropy: return entropySymbolOf(row.energy);
        case Quantity::Compressibility: break;
    }
    return "";
}

}  // namespace korva
