#pragma once

namespace korva {

// The solvers through the shipped model, in internal units: temperature (K),
// pressure (kPa), enthalpy (kJ/kg), entropy (kJ/(kg K)).
double densityOfTP(double T, double p);
double tOfPH(double p, double h);
double tOfPS(double p, double s);
double hOfPS(double p, double s);

}  // namespace korva
