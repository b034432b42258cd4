#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace korva {

// The caller's unit system: a signed 32-bit code, 0-7; any other code acts as 7.
using UnitSystem = std::int32_t;

// What a worksheet value measures, and so which unit of a unit system it is in.
// The first six serve the worksheet functions; the rest serve the property
// functions (properties/property_list.h), which also give Enthalpy to u and g
// and Entropy to cp and cv.
enum class Quantity {
    Temperature,
    Pressure,
    // A specific volume to the caller, held inside as the molar density in
    // mol/dm3 that the worksheet functions solve in (inUnits and toInternal
    // convert between the two); the property functions take and answer the
    // engine's specific volume in m3/kg instead (properties/property_functions.cpp).
    SpecificVolumeOfMolarDensity,
    Enthalpy,
    Entropy,
    CompressibilityFactor,  // Z = p v / (R T): dimensionless, never converted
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

// The pressure units as data, in the order of PressureUnit: a new unit is its
// enumerator and one row. The worksheet functions' conversions keep their
// operations: in, kPa = (x + gauge) * inTimes / inOver (each step only where
// it is not the identity); out, x = p / kPaPerUnit - gauge. A difference of
// pressures (the derived units below) is in kPaPerUnit, so psig's is the psi.
struct PressureUnitRow {
    double gauge;       // added going in, subtracted coming out: the atmosphere, for a gauge unit
    double inTimes;
    double inOver;
    double kPaPerUnit;  // also 100 / 14.50377377 rounded once for the psi, so that going out rounds once
    const char* symbol;
    const char* identifier;  // as a binding names it: ASCII capitals and digits
    const char* perPressure;
    const char* jouleThomson[2];            // per °F, per K
    const char* perDensitySquared[2];       // per (lb/ft³)², per (kg/m³)²
    const char* perTemperatureSquared[2];   // per °F², per K²
};

inline constexpr PressureUnitRow pressureUnitTable[] = {
    {0.0, 100.0, 14.50377377, 6.894757294604437, "psia", "PSIA", "1/psi", {"°F/psi", "K/psi"},
     {"psi/(lb/ft³)²", "psi/(kg/m³)²"}, {"psi/°F²", "psi/K²"}},
    {14.696, 100.0, 14.50377377, 6.894757294604437, "psig", "PSIG", "1/psi", {"°F/psi", "K/psi"},
     {"psi/(lb/ft³)²", "psi/(kg/m³)²"}, {"psi/°F²", "psi/K²"}},
    {0.0, 100.0, 1.0, 100.0, "bar", "BAR", "1/bar", {"°F/bar", "K/bar"}, {"bar/(lb/ft³)²", "bar/(kg/m³)²"},
     {"bar/°F²", "bar/K²"}},
    {0.0, 1000.0, 1.0, 1000.0, "MPa", "MPA", "1/MPa", {"°F/MPa", "K/MPa"}, {"MPa/(lb/ft³)²", "MPa/(kg/m³)²"},
     {"MPa/°F²", "MPa/K²"}},
    {0.0, 98.0665, 1.0, 98.0665, "kgf/cm²", "KGFCM2", "1/(kgf/cm²)", {"°F/(kgf/cm²)", "K/(kgf/cm²)"},
     {"(kgf/cm²)/(lb/ft³)²", "(kgf/cm²)/(kg/m³)²"}, {"(kgf/cm²)/°F²", "(kgf/cm²)/K²"}},
    {0.0, 1.0, 1.0, 1.0, "kPa", "KPA", "1/kPa", {"°F/kPa", "K/kPa"}, {"kPa/(lb/ft³)²", "kPa/(kg/m³)²"},
     {"kPa/°F²", "kPa/K²"}},
};
static_assert(std::size(pressureUnitTable) == static_cast<std::size_t>(PressureUnit::KPa) + 1,
              "one row of pressureUnitTable per PressureUnit");

inline constexpr const PressureUnitRow& pressureUnitOf(PressureUnit unit) {
    return pressureUnitTable[static_cast<int>(unit)];
}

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
// The codes' range as every host's texts show it (the argument help "units
// (0-7)", the refusal's sentence, the argument errors): typed here once, and
// checked against the table, so a new row cannot leave a text behind.
#define KORVA_LAST_UNIT_CODE_TEXT "7"
#define KORVA_UNIT_CODES_TEXT "0-" KORVA_LAST_UNIT_CODE_TEXT
static_assert(
    [] {
        int code = 0;
        for (const char* digit = KORVA_LAST_UNIT_CODE_TEXT; *digit != '\0'; ++digit) {
            code = code * 10 + (*digit - '0');
        }
        return code == unitSystemCount - 1;
    }(),
    "KORVA_LAST_UNIT_CODE_TEXT must name the table's last code");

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
// The pressure units' names are columns of pressureUnitTable above.
// The energy's symbol is the enthalpy's (per mass); the entropy's is below.
inline constexpr std::array<UnitNames, 3> energyUnitNames = {{{"Btu/lb", "BTU"}, {"kJ/kg", "KJ"}, {"kcal/kg", "KCAL"}}};

inline constexpr const char* symbolOf(TemperatureUnit unit) {
    return temperatureUnitNames[static_cast<std::size_t>(unit)].symbol;
}
inline constexpr const char* symbolOf(PressureUnit unit) { return pressureUnitOf(unit).symbol; }
inline constexpr const char* enthalpySymbolOf(EnergyUnit unit) {
    return energyUnitNames[static_cast<std::size_t>(unit)].symbol;
}
inline constexpr const char* identifierOf(TemperatureUnit unit) {
    return temperatureUnitNames[static_cast<std::size_t>(unit)].identifier;
}
inline constexpr const char* identifierOf(PressureUnit unit) { return pressureUnitOf(unit).identifier; }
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
    return pressureUnitOf(row.pressure).jouleThomson[row.temperature == TemperatureUnit::Fahrenheit ? 0 : 1];
}
inline constexpr const char* perPressureSymbolOf(PressureUnit unit) { return pressureUnitOf(unit).perPressure; }
inline constexpr const char* perTemperatureSymbolOf(TemperatureUnit unit) {
    return unit == TemperatureUnit::Fahrenheit ? "1/°F" : "1/K";
}
// Pressure differences, so the psig system's is the psi; the density as the
// energy unit takes it.
inline constexpr const char* pressurePerDensitySquaredSymbolOf(const UnitSystemRow& row) {
    return pressureUnitOf(row.pressure).perDensitySquared[row.energy == EnergyUnit::Btu ? 0 : 1];
}
inline constexpr const char* pressurePerTemperatureSquaredSymbolOf(const UnitSystemRow& row) {
    return pressureUnitOf(row.pressure).perTemperatureSquared[row.temperature == TemperatureUnit::Fahrenheit ? 0 : 1];
}

// The unit a quantity is given in under a unit system; "" for the
// dimensionless ones.
inline constexpr const char* unitSymbolOf(Quantity quantity, Units units) {
    const UnitSystemRow& row = units.row;
    switch (quantity) {
        case Quantity::Temperature: return symbolOf(row.temperature);
        case Quantity::Pressure: return symbolOf(row.pressure);
        case Quantity::SpecificVolumeOfMolarDensity: return symbolOf(row.volume);
        case Quantity::Enthalpy: return enthalpySymbolOf(row.energy);
        case Quantity::Entropy: return entropySymbolOf(row.energy);
        case Quantity::CompressibilityFactor:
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
