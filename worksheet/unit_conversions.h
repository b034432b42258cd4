#pragma once

#include "worksheet/unit_systems.h"

namespace korva {

// Caller's units to internal units (K, kPa absolute, mol/dm3, kJ/kg, kJ/(kg K)).
double tempToK(double x, UnitSystem units);
double presToKPa(double x, UnitSystem units);
double volumeToDensity(double v, UnitSystem units);
double enthToKJkg(double x, UnitSystem units);
double entrToKJkgK(double x, UnitSystem units);

// Internal units to the caller's. Pure: the worksheet exports store the
// answer in the result record (worksheet/result_record.h), every other caller
// just takes the double.
double tempInUnits(double T, UnitSystem units);
double presInUnits(double p, UnitSystem units);
double volumeOfDensity(double rho, UnitSystem units);
double enthInUnits(double h, UnitSystem units);
double entrInUnits(double s, UnitSystem units);

// The property functions' inputs and answers beyond the five above. Internal
// units are the engine's: specific volume in m3/kg, density in kg/m3, speed
// in m/s, viscosity in Pa s, diffusivities in m2/s, conductivity in W/(m K),
// surface tension in N/m, the Joule-Thomson coefficient in K/kPa, the
// compressibility in 1/kPa, the expansivity in 1/K.
double specificVolumeToM3kg(double x, UnitSystem units);
double specificVolumeInUnits(double v, UnitSystem units);
double densityToKgm3(double x, UnitSystem units);
double densityInUnits(double rho, UnitSystem units);
double speedInUnits(double w, UnitSystem units);
double viscosityInUnits(double eta, UnitSystem units);
double diffusivityInUnits(double a, UnitSystem units);
double conductivityInUnits(double lambda, UnitSystem units);
double surfaceTensionInUnits(double sigma, UnitSystem units);
double jouleThomsonInUnits(double mu, UnitSystem units);
double perPressureInUnits(double kappa, UnitSystem units);
double perTemperatureInUnits(double beta, UnitSystem units);
// Curvatures of the pressure surface: kPa/(kg/m3)^2 and kPa/K^2, as
// differences (no offset, psig's is the psi).
double pressurePerDensitySquaredInUnits(double curvature, UnitSystem units);
double pressurePerTemperatureSquaredInUnits(double curvature, UnitSystem units);

// A value of `quantity` in internal units to the caller's, and back. Volume
// here is the worksheet functions' (a density in mol/dm3 inside); the
// property functions use the specific-volume pair above.
double inUnits(Quantity quantity, double internal, UnitSystem units);
double toInternal(Quantity quantity, double x, UnitSystem units);

}  // namespace korva
