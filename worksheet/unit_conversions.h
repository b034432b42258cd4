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

// A value of `quantity` in internal units to the caller's, and back.
double inUnits(Quantity quantity, double internal, UnitSystem units);
double toInternal(Quantity quantity, double x, UnitSystem units);

}  // namespace korva
