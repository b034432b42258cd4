/*
 * Converts values between internal units and the caller's unit system. Each conversion switches on
 * a single field of a UnitSystemRow: temperature, pressure, volume or energy. The UnitSystem
 * overloads decode the code through unitSystemOf on every call and forward to the row forms, while
 * inUnits and toInternal dispatch on a Quantity. Density, speed, viscosity, diffusivity,
 * conductivity and surface tension are keyed on the energy field, so a Btu system also means feet
 * and pounds. The derived constants are built from the exact definitions of the foot, pound,
 * gravity and hour.
 */
#include "units/unit_conversions.h"

#include "fluid/constants.h"

namespace korva {

// The constants are used exactly as written, and each conversion in the
// order written: the last bit of a result depends on both.
namespace {

// Fahrenheit is degrees Rankine less 459.67, and a Rankine degree is 1/1.8 K.
constexpr double rankineOffset = 459.67;
constexpr double rankinePerKelvin = 1.8;
constexpr double celsiusOffset = 273.15;
constexpr double ft3lbPerM3kg = 16.01846353;
constexpr double kJkgPerBtulb = 2.326;
// Serves for entropy too: 2.326 kJ/kg per Btu/lb times 1.8 degF per K gives 4.1868 kJ/(kg K) per
// Btu/(lb degF).
constexpr double kJPerKcal = 4.1868;  // also kJ/(kg K) per Btu/(lb degF)

// The property functions' new quantities, from the definitions of the foot,
// the pound, the standard gravity, the hour and the international-table Btu
// and calorie (the same Btu and calorie as the energies above).
constexpr double metrePerFoot = 0.3048;
constexpr double kgPerPound = 0.45359237;
constexpr double standardGravity = 9.80665;  // m/s2, so 1 lbf = 0.45359237 * 9.80665 N
constexpr double secondsPerHour = 3600.0;
// 2.326 kJ/kg per Btu/lb times 1000 J/kJ times 0.45359237 kg/lb gives joules per Btu.
constexpr double joulePerBtu = kJkgPerBtulb * 1000.0 * kgPerPound;  // 1055.05585262
constexpr double joulePerKcal = kJPerKcal * 1000.0;
// 0.45359237 / 0.3048^3, about 16.018 kg/m3 per lb/ft3.
constexpr double kgm3PerLbft3 = kgPerPound / (metrePerFoot * metrePerFoot * metrePerFoot);
// One lb/(ft h) is 0.45359237 / (0.3048 * 3600), about 4.134e-4 Pa s.
constexpr double pascalSecondPerLbFtHour = kgPerPound / (metrePerFoot * secondsPerHour);
constexpr double pascalSecondPerKgMetreHour = 1.0 / secondsPerHour;
constexpr double m2sPerFt2h = metrePerFoot * metrePerFoot / secondsPerHour;
constexpr double m2sPerM2h = 1.0 / secondsPerHour;
// One degF difference is 1/1.8 K, so 1 Btu/(h ft degF) = 1055.056 / (3600 * 0.3048 / 1.8) =
// 1055.056 / 609.6, about 1.731 W/(m K).
constexpr double wattPerMetreKelvinPerBtuHourFootF =
    joulePerBtu / (secondsPerHour * metrePerFoot / rankinePerKelvin);
constexpr double wattPerMetreKelvinPerKcalHourMetreK = joulePerKcal / secondsPerHour;
// One lbf/ft is 0.45359237 * 9.80665 / 0.3048, about 14.59 N/m.
constexpr double newtonPerMetrePerLbfFoot = kgPerPound * standardGravity / metrePerFoot;

// kPa in one unit of each pressure system, as the worksheet functions' answers
// divide by it: a pressure difference, so psig is the psi.
double kPaPerPressureUnit(const UnitSystemRow& row) { return pressureUnitOf(row.pressure).kPaPerUnit; }

// Kelvins in one degree of the system's temperature scale.
double kelvinPerDegree(const UnitSystemRow& row) {
    // Celsius and Kelvin degrees are both 1 K; only a Fahrenheit degree differs.
    return row.temperature == TemperatureUnit::Fahrenheit ? 1.0 / rankinePerKelvin : 1.0;
}

}  // namespace

double tempToK(double x, const UnitSystemRow& row) {
    switch (row.temperature) {
        // Example: 32 degF gives (32 + 459.67) / 1.8 = 491.67 / 1.8 = 273.15 K.
        case TemperatureUnit::Fahrenheit: return (x + rankineOffset) / rankinePerKelvin;
        case TemperatureUnit::Celsius: return x + celsiusOffset;
        // Kelvin, and any value outside the enumerators, leaves x unchanged.
        case TemperatureUnit::Kelvin: break;
    }
    return x;
}

double tempInUnits(double T, const UnitSystemRow& row) {
    double x = T;
    switch (row.temperature) {
        // The inverse runs in the reverse order: multiply by 1.8, then subtract 459.67.
        case TemperatureUnit::Fahrenheit: x = T * rankinePerKelvin - rankineOffset; break;
        case TemperatureUnit::Celsius: x = T - celsiusOffset; break;
        case TemperatureUnit::Kelvin: break;
    }
    return x;
}

double presToKPa(double x, const UnitSystemRow& row) {
    const PressureUnitRow& unit = pressureUnitOf(row.pressure);
    // The gauge offset is added in the caller's unit before scaling, and it is skipped when zero.
    // The divide is skipped when inOver is 1, so those rows round only once.
    const double shifted = unit.gauge != 0.0 ? x + unit.gauge : x;
    return unit.inOver != 1.0 ? shifted * unit.inTimes / unit.inOver : shifted * unit.inTimes;
}

double presInUnits(double p, const UnitSystemRow& row) {
    const PressureUnitRow& unit = pressureUnitOf(row.pressure);
    // The inverse divides by kPaPerUnit and only then removes the gauge offset, in the caller's
    // unit.
    const double x = p / unit.kPaPerUnit;
    return unit.gauge != 0.0 ? x - unit.gauge : x;
}

double volumeToDensity(double v, const UnitSystemRow& row) {
    if (row.volume == VolumeUnit::CubicFeetPerPound) {
        // ft3/lb divided by 16.018... gives m3/kg. (g/mol)*(m3/kg) is dm3/mol, so 1/(Mw v) is the
        // molar density in mol/dm3. A zero v gives an infinity.
        return 1.0 / (FluidConstants::Mw * (v / ft3lbPerM3kg));
    }
    return 1.0 / (FluidConstants::Mw * v);
}

double volumeOfDensity(double rho, const UnitSystemRow& row) {
    // The inverse of volumeToDensity: m3/kg from mol/dm3, then ft3/lb only for that volume unit.
    const double v = 1.0 / (FluidConstants::Mw * rho);
    if (row.volume == VolumeUnit::CubicFeetPerPound) {
        return v * ft3lbPerM3kg;
    }
    return v;
}

double enthToKJkg(double x, const UnitSystemRow& row) {
    switch (row.energy) {
        // Example: 1 Btu/lb is 2.326 kJ/kg, and 1 kcal/kg is 4.1868 kJ/kg.
        case EnergyUnit::Btu: return x * kJkgPerBtulb;
        case EnergyUnit::Kcal: return x * kJPerKcal;
        case EnergyUnit::KJ: break;
    }
    return x;
}

double enthInUnits(double h, const UnitSystemRow& row) {
    double x = h;
    switch (row.energy) {
        case EnergyUnit::Btu: x = h / kJkgPerBtulb; break;
        case EnergyUnit::Kcal: x = h / kJPerKcal; break;
        case EnergyUnit::KJ: break;
    }
    return x;
}

// Btu/(lb degF) and kcal/(kg K) are the same size: both convert by 4.1868.
double entrToKJkgK(double x, const UnitSystemRow& row) {
    // Both Btu and Kcal systems take the same factor; only a KJ system leaves the value unchanged.
    return row.energy == EnergyUnit::KJ ? x : x * kJPerKcal;
}

double entrInUnits(double s, const UnitSystemRow& row) {
    return row.energy == EnergyUnit::KJ ? s : s / kJPerKcal;
}

double specificVolumeToM3kg(double x, const UnitSystemRow& row) {
    // ft3/lb to m3/kg; every other volume unit is already m3/kg.
    return row.volume == VolumeUnit::CubicFeetPerPound ? x / ft3lbPerM3kg : x;
}

double specificVolumeInUnits(double v, const UnitSystemRow& row) {
    return row.volume == VolumeUnit::CubicFeetPerPound ? v * ft3lbPerM3kg : v;
}

double densityToKgm3(double x, const UnitSystemRow& row) {
    // Only Btu systems use lb/ft3; the Kcal and KJ systems keep kg/m3.
    return row.energy == EnergyUnit::Btu ? x * kgm3PerLbft3 : x;
}

double densityInUnits(double rho, const UnitSystemRow& row) {
    return row.energy == EnergyUnit::Btu ? rho / kgm3PerLbft3 : rho;
}

double speedInUnits(double w, const UnitSystemRow& row) {
    // Btu systems answer in ft/s; the others answer in m/s.
    return row.energy == EnergyUnit::Btu ? w / metrePerFoot : w;
}

double viscosityInUnits(double eta, const UnitSystemRow& row) {
    switch (row.energy) {
        // Btu systems answer in lb/(ft h), Kcal systems in kg/(m h), which is 1/3600 Pa s.
        case EnergyUnit::Btu: return eta / pascalSecondPerLbFtHour;
        case EnergyUnit::Kcal: return eta / pascalSecondPerKgMetreHour;
        case EnergyUnit::KJ: break;
    }
    return eta;
}

double diffusivityInUnits(double a, const UnitSystemRow& row) {
    switch (row.energy) {
        // Btu systems answer in ft2/h, Kcal systems in m2/h.
        case EnergyUnit::Btu: return a / m2sPerFt2h;
        case EnergyUnit::Kcal: return a / m2sPerM2h;
        case EnergyUnit::KJ: break;
    }
    return a;
}

double conductivityInUnits(double lambda, const UnitSystemRow& row) {
    switch (row.energy) {
        // Btu systems answer in Btu/(h ft degF), Kcal systems in kcal/(h m K).
        case EnergyUnit::Btu: return lambda / wattPerMetreKelvinPerBtuHourFootF;
        case EnergyUnit::Kcal: return lambda / wattPerMetreKelvinPerKcalHourMetreK;
        case EnergyUnit::KJ: break;
    }
    return lambda;
}

double surfaceTensionInUnits(double sigma, const UnitSystemRow& row) {
    // Only Btu systems answer in lbf/ft; a Kcal system keeps N/m.
    return row.energy == EnergyUnit::Btu ? sigma / newtonPerMetrePerLbfFoot : sigma;
}

double jouleThomsonInUnits(double mu, const UnitSystemRow& row) {
    // Converts K/kPa to degrees per pressure unit. Example, with psi and Fahrenheit: mu times kPa
    // per psi, divided by 1/1.8, gives 1.8 times as many degF per psi.
    return mu * kPaPerPressureUnit(row) / kelvinPerDegree(row);
}

double perPressureInUnits(double kappa, const UnitSystemRow& row) {
    // Converts 1/kPa to 1/unit by multiplying by kPa per unit; psig is treated as psi.
    return kappa * kPaPerPressureUnit(row);
}

double perTemperatureInUnits(double beta, const UnitSystemRow& row) {
    // Converts 1/K to 1/degree; for Fahrenheit this is beta / 1.8.
    return beta * kelvinPerDegree(row);
}

double pressurePerDensitySquaredInUnits(double curvature, const UnitSystemRow& row) {
    // densityToKgm3(1) gives kg/m3 per caller density unit. It is squared because density is
    // squared in the denominator.
    const double kgm3PerDensityUnit = densityToKgm3(1.0, row);
    return curvature * (kgm3PerDensityUnit * kgm3PerDensityUnit) / kPaPerPressureUnit(row);
}

double pressurePerTemperatureSquaredInUnits(double curvature, const UnitSystemRow& row) {
    const double kelvinPerUnit = kelvinPerDegree(row);
    // Kelvins per degree, squared to match the squared temperature in the denominator.
    return curvature * (kelvinPerUnit * kelvinPerUnit) / kPaPerPressureUnit(row);
}

// The worksheet functions' forms, by the code: each decodes it and converts
// by the row above.
double tempToK(double x, UnitSystem units) { return tempToK(x, unitSystemOf(units)); }
double presToKPa(double x, UnitSystem units) { return presToKPa(x, unitSystemOf(units)); }
double volumeToDensity(double v, UnitSystem units) { return volumeToDensity(v, unitSystemOf(units)); }
double enthToKJkg(double x, UnitSystem units) { return enthToKJkg(x, unitSystemOf(units)); }
double entrToKJkgK(double x, UnitSystem units) { return entrToKJkgK(x, unitSystemOf(units)); }
double tempInUnits(double T, UnitSystem units) { return tempInUnits(T, unitSystemOf(units)); }
double presInUnits(double p, UnitSystem units) { return presInUnits(p, unitSystemOf(units)); }
double volumeOfDensity(double rho, UnitSystem units) { return volumeOfDensity(rho, unitSystemOf(units)); }
double enthInUnits(double h, UnitSystem units) { return enthInUnits(h, unitSystemOf(units)); }
double entrInUnits(double s, UnitSystem units) { return entrInUnits(s, unitSystemOf(units)); }

// Dispatches on the quantity, with one conversion per case. The dimensionless
// CompressibilityFactor and Fraction fall through to return the value unchanged.
double inUnits(Quantity quantity, double internal, Units units) {
    const UnitSystemRow& row = units.row;
    switch (quantity) {
        case Quantity::Temperature: return tempInUnits(internal, row);
        case Quantity::Pressure: return presInUnits(internal, row);
        case Quantity::SpecificVolumeOfMolarDensity: return volumeOfDensity(internal, row);
        case Quantity::Enthalpy: return enthInUnits(internal, row);
        case Quantity::Entropy: return entrInUnits(internal, row);
        case Quantity::CompressibilityFactor:
        case Quantity::Fraction: break;
        case Quantity::Density: return densityInUnits(internal, row);
        case Quantity::SpeedOfSound: return speedInUnits(internal, row);
        case Quantity::Viscosity: return viscosityInUnits(internal, row);
        case Quantity::Diffusivity: return diffusivityInUnits(internal, row);
        case Quantity::Conductivity: return conductivityInUnits(internal, row);
        case Quantity::SurfaceTension: return surfaceTensionInUnits(internal, row);
        case Quantity::JouleThomson: return jouleThomsonInUnits(internal, row);
        case Quantity::PerPressure: return perPressureInUnits(internal, row);
        case Quantity::PerTemperature: return perTemperatureInUnits(internal, row);
        case Quantity::PressurePerDensitySquared: return pressurePerDensitySquaredInUnits(internal, row);
        case Quantity::PressurePerTemperatureSquared: return pressurePerTemperatureSquaredInUnits(internal, row);
    }
    // Reached by the dimensionless cases and by any value outside the enumerators.
    return internal;
}

double toInternal(Quantity quantity, double x, Units units) {
    const UnitSystemRow& row = units.row;
    switch (quantity) {
        // SpecificVolumeOfMolarDensity takes a specific volume and returns a density in mol/dm3,
        // matching the inUnits case.
        case Quantity::Temperature: return tempToK(x, row);
        case Quantity::Pressure: return presToKPa(x, row);
        case Quantity::SpecificVolumeOfMolarDensity: return volumeToDensity(x, row);
        case Quantity::Enthalpy: return enthToKJkg(x, row);
        case Quantity::Entropy: return entrToKJkgK(x, row);
        case Quantity::Density: return densityToKgm3(x, row);
        // Only the quantities above are ever inputs.
        default: break;
    }
    // Quantities that have no input conversion come back unchanged.
    return x;
}

}  // namespace korva
