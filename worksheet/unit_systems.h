#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korva {

// The caller's unit system: a signed 32-bit code, 0-7; any other code acts as 7.
using UnitSystem = std::int32_t;

// What a worksheet value measures, and so which unit of a unit system it is in.
// The compressibility factor is dimensionless and never converted. The first
// six serve the worksheet functions; the rest serve the property functions
// (properties/property_list.h), which also give Enthalpy to u and g and
// Entropy to cp and cv.
enum class Quantity {
    Temperature,
    Pressure,
    Volume,
    Enthalpy,
    Entropy,
    Compressibility,
    Fraction,            // dimensionless: the vapour mass fraction, the Prandtl number
    Density,             // kg/m3 or lb/ft3
    SpeedOfSound,        // m/s or ft/s
    Viscosity,           // Pa s, lb/(ft h) or kg/(m h)
    Diffusivity,         // kinematic viscosity, thermal diffusivity: m2/s, ft2/h or m2/h
    Conductivity,        // W/(m K), Btu/(h ft degF) or kcal/(h m K)
    SurfaceTension,      // N/m or lbf/ft
    JouleThomson,        // temperature difference per pressure unit
    PerPressure,         // isothermal compressibility: 1 / pressure unit
    PerTemperature,      // isobaric expansivity: 1 / temperature difference
    PressurePerDensitySquared,      // (d2p/drho2) at constant T: pressure difference / density^2
    PressurePerTemperatureSquared,  // (d2p/dT2) at constant rho: pressure difference / temperature difference^2
};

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

// Whether a code is one of the table's. The property functions refuse any
// other; the worksheet functions read it as the fallback code.
inline constexpr bool isUnitSystem(UnitSystem units) { return units >= 0 && units < unitSystemCount; }

// Codes outside the table behave exactly like the fallback code.
inline constexpr const UnitSystemRow& unitSystemOf(UnitSystem units) {
    return (units >= 0 && units < unitSystemCount) ? unitSystemTable[static_cast<unsigned>(units)]
                                                   : unitSystemTable[fallbackUnitSystem];
}

// A unit code decoded once, where a call enters the property functions: they
// and every conversion below them read this instead of the code. Made
// implicitly from the code, so a caller holding a code passes it as it is.
struct Units {
    constexpr Units(UnitSystem units)
        : code(units),
          known(isUnitSystem(units)),
          row(unitSystemTable[static_cast<unsigned>(known ? units : fallbackUnitSystem)]) {}

    UnitSystem code;    // as the caller gave it, for the sentence that refuses it
    bool known;         // one of the eight; the property functions refuse any other code
    UnitSystemRow row;  // an unknown code's is the fallback's, as the worksheet functions read it
};

// Each unit's names, a row per enumerator in its order: how it is written
// in labels and listings (UTF-8), and as an identifier names it (ASCII
// capitals, digits). A unit system's identifier is its temperature's,
// pressure's and energy's, joined by "_" ("DEGC_BAR_KJ" for 1; the volume
// follows the energy), what a binding names the code by.
struct UnitNames {
    const char* symbol;
    const char* identifier;
};
inline constexpr std::array<UnitNames, 3> temperatureUnitNames = {{{"°F", "DEGF"}, {"°C", "DEGC"}, {"K", "K"}}};
inline constexpr std::array<UnitNames, 6> pressureUnitNames = {
    {{"psia", "PSIA"}, {"psig", "PSIG"}, {"bar", "BAR"}, {"MPa", "MPA"}, {"kgf/cm²", "KGFCM2"}, {"kPa", "KPA"}}};
// The energy's symbol is the enthalpy's (per mass); the entropy's is below.
inline constexpr std::array<UnitNames, 3> energyUnitNames = {{{"Btu/lb", "BTU"}, {"kJ/kg", "KJ"}, {"kcal/kg", "KCAL"}}};

inline constexpr const char* symbolOf(TemperatureUnit unit) {
    return temperatureUnitNames[static_cast<std::size_t>(unit)].symbol;
}
inline constexpr const char* symbolOf(PressureUnit unit) {
    return pressureUnitNames[static_cast<std::size_t>(unit)].symbol;
}
inline constexpr const char* enthalpySymbolOf(EnergyUnit unit) {
    return energyUnitNames[static_cast<std::size_t>(unit)].symbol;
}
inline constexpr const char* identifierOf(TemperatureUnit unit) {
    return temperatureUnitNames[static_cast<std::size_t>(unit)].identifier;
}
inline constexpr const char* identifierOf(PressureUnit unit) {
    return pressureUnitNames[static_cast<std::size_t>(unit)].identifier;
}
inline constexpr const char* identifierOf(EnergyUnit unit) {
    return energyUnitNames[static_cast<std::size_t>(unit)].identifier;
}
inline constexpr const char* symbolOf(VolumeUnit unit) {
    constexpr const char* symbols[] = {"ft³/lb", "m³/kg"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* entropySymbolOf(EnergyUnit unit) {
    constexpr const char* symbols[] = {"Btu/(lb·°F)", "kJ/(kg·K)", "kcal/(kg·K)"};
    return symbols[static_cast<int>(unit)];
}

// The property functions' quantities follow the energy unit: the Btu systems
// take the foot, the pound and the hour (so that cp mu / lambda is a pure
// number), the kcal systems the metre and the hour, the kJ systems SI.
struct TransportSymbols {
    const char* density;
    const char* speed;
    const char* viscosity;
    const char* diffusivity;  // kinematic viscosity and thermal diffusivity
    const char* conductivity;
    const char* surfaceTension;
};
// In the order of EnergyUnit: Btu, kJ, kcal.
inline constexpr TransportSymbols transportSymbolsTable[] = {
    {"lb/ft³", "ft/s", "lb/(ft·h)", "ft²/h", "Btu/(h·ft·°F)", "lbf/ft"},
    {"kg/m³", "m/s", "Pa·s", "m²/s", "W/(m·K)", "N/m"},
    {"kg/m³", "m/s", "kg/(m·h)", "m²/h", "kcal/(h·m·K)", "N/m"},
};
inline constexpr const TransportSymbols& transportSymbolsOf(EnergyUnit unit) {
    return transportSymbolsTable[static_cast<int>(unit)];
}

inline constexpr const char* jouleThomsonSymbolOf(const UnitSystemRow& row) {
    constexpr const char* symbols[][6] = {
        {"°F/psi", "°F/psi", "°F/bar", "°F/MPa", "°F/(kgf/cm²)", "°F/kPa"},
        {"K/psi", "K/psi", "K/bar", "K/MPa", "K/(kgf/cm²)", "K/kPa"}};
    return symbols[row.temperature == TemperatureUnit::Fahrenheit ? 0 : 1][static_cast<int>(row.pressure)];
}
inline constexpr const char* perPressureSymbolOf(PressureUnit unit) {
    constexpr const char* symbols[] = {"1/psi", "1/psi", "1/bar", "1/MPa", "1/(kgf/cm²)", "1/kPa"};
    return symbols[static_cast<int>(unit)];
}
inline constexpr const char* perTemperatureSymbolOf(TemperatureUnit unit) {
    return unit == TemperatureUnit::Fahrenheit ? "1/°F" : "1/K";
}
// Pressure differences, so the psig system's is the psi; the density as the
// energy unit takes it.
inline constexpr const char* pressurePerDensitySquaredSymbolOf(const UnitSystemRow& row) {
    constexpr const char* symbols[][6] = {
        {"psi/(lb/ft³)²", "psi/(lb/ft³)²", "bar/(lb/ft³)²", "MPa/(lb/ft³)²", "(kgf/cm²)/(lb/ft³)²",
         "kPa/(lb/ft³)²"},
        {"psi/(kg/m³)²", "psi/(kg/m³)²", "bar/(kg/m³)²", "MPa/(kg/m³)²", "(kgf/cm²)/(kg/m³)²", "kPa/(kg/m³)²"}};
    return symbols[row.energy == EnergyUnit::Btu ? 0 : 1][static_cast<int>(row.pressure)];
}
inline constexpr const char* pressurePerTemperatureSquaredSymbolOf(const UnitSystemRow& row) {
    constexpr const char* symbols[][6] = {
        {"psi/°F²", "psi/°F²", "bar/°F²", "MPa/°F²", "(kgf/cm²)/°F²", "kPa/°F²"},
        {"psi/K²", "psi/K²", "bar/K²", "MPa/K²", "(kgf/cm²)/K²", "kPa/K²"}};
    return symbols[row.temperature == TemperatureUnit::Fahrenheit ? 0 : 1][static_cast<int>(row.pressure)];
}

// The unit a quantity is given in under a unit system; "" for the
// dimensionless ones.
inline constexpr const char* unitSymbolOf(Quantity quantity, Units units) {
    const UnitSystemRow& row = units.row;
    switch (quantity) {
        case Quantity::Temperature: return symbolOf(row.temperature);
        case Quantity::Pressure: return symbolOf(row.pressure);
        case Quantity::Volume: return symbolOf(row.volume);
        case Quantity::Enthalpy: return enthalpySymbolOf(row.energy);
        case Quantity::Entropy: return entropySymbolOf(row.energy);
        case Quantity::Compressibility:
        case Quantity::Fraction: break;
        case Quantity::Density: return transportSymbolsOf(row.energy).density;
        case Quantity::SpeedOfSound: return transportSymbolsOf(row.energy).speed;
        case Quantity::Viscosity: return transportSymbolsOf(row.energy).viscosity;
        case Quantity::Diffusivity: return transportSymbolsOf(row.energy).diffusivity;
        case Quantity::Conductivity: return transportSymbolsOf(row.energy).conductivity;
        case Quantity::SurfaceTension: return transportSymbolsOf(row.energy).surfaceTension;
        case Quantity::JouleThomson: return jouleThomsonSymbolOf(row);
        case Quantity::PerPressure: return perPressureSymbolOf(row.pressure);
        case Quantity::PerTemperature: return perTemperatureSymbolOf(row.temperature);
        case Quantity::PressurePerDensitySquared: return pressurePerDensitySquaredSymbolOf(row);
        case Quantity::PressurePerTemperatureSquared: return pressurePerTemperatureSquaredSymbolOf(row);
    }
    return "";
}

}  // namespace korva
