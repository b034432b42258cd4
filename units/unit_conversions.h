#pragma once

#include "units/unit_systems.h"

namespace korva {

// Each conversion reads one row of the unit-system table and is written once,
// by that row. The worksheet functions call the first ten by the code, which
// each decodes again (any code outside the eight acts as the fallback); the
// property functions decode the code once (Units) and pass its row.

// Caller's units to internal units (K, kPa absolute, mol/dm3, kJ/kg, kJ/(kg K)).
double tempToK(double x, UnitSystem units);
double presToKPa(double x, UnitSystem units);
double volumeToDensity(double v, UnitSystem units);
double enthToKJkg(double x, UnitSystem units);
double entrToKJkgK(double x, UnitSystem units);

// Internal units to the caller's. Pure: the worksheet exports store the
// answer in the result record (addin/result_record.h), every other caller
// just takes the double.
double tempInUnits(double T, UnitSystem units);
double presInUnits(double p, UnitSystem units);
double volumeOfDensity(double rho, UnitSystem units);
double enthInUnits(double h, UnitSystem units);
double entrInUnits(double s, UnitSystem units);

// The same ten by a decoded row: the code's forms above return exactly these.
double tempToK(double x, const UnitSystemRow& row);
double presToKPa(double x, const UnitSystemRow& row);
double volumeToDensity(double v, const UnitSystemRow& row);
double enthToKJkg(double x, const UnitSystemRow& row);
double entrToKJkgK(double x, const UnitSystemRow& row);
double tempInUnits(double T, const UnitSystemRow& row);
double presInUnits(double p, const UnitSystemRow& row);
double volumeOfDensity(double rho, const UnitSystemRow& row);
double enthInUnits(double h, const UnitSystemRow& row);
double entrInUnits(double s, const UnitSystemRow& row);

// The property functions' inputs and answers beyond the five above. Internal
// units are the engine's: specific volume in m3/kg, density in kg/m3, speed
// in m/s, viscosity in Pa s, diffusivities in m2/s, conductivity in W/(m K),
// surface tension in N/m, the Joule-Thomson coefficient in K/kPa, the
// compressibility in 1/kPa, the expansivity in 1/K.
double specificVolumeToM3kg(double x, const UnitSystemRow& row);
double specificVolumeInUnits(double v, const UnitSystemRow& row);
double densityToKgm3(double x, const UnitSystemRow& row);
double densityInUnits(double rho, const UnitSystemRow& row);
double speedInUnits(double w, const UnitSystemRow& row);
double viscosityInUnits(double eta, const UnitSystemRow& row);
double diffusivityInUnits(double a, const UnitSystemRow& row);
double conductivityInUnits(double lambda, const UnitSystemRow& row);
double surfaceTensionInUnits(double sigma, const UnitSystemRow& row);
double jouleThomsonInUnits(double mu, const UnitSystemRow& row);
double perPressureInUnits(double kappa, const UnitSystemRow& row);
double perTemperatureInUnits(double beta, const UnitSystemRow& row);
// Curvatures of the pressure surface: kPa/(kg/m3)^2 and kPa/K^2, as
// differences (no offset, psig's is the psi).
double pressurePerDensitySquaredInUnits(double curvature, const UnitSystemRow& row);
double pressurePerTemperatureSquaredInUnits(double curvature, const UnitSystemRow& row);

// A value of `quantity` in internal units to the caller's, and back. A
// SpecificVolumeOfMolarDensity is a density in mol/dm3 inside, as the
// worksheet functions hold it; the property functions use the
// specific-volume pair above.
double inUnits(Quantity quantity, double internal, Units units);
double toInternal(Quantity quantity, double x, Units units);

}  // namespace korva
