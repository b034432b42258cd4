#pragma once

namespace korva {

// Viscosity from temperature and density: the dilute gas, its initial density
// dependence and a residual part; the correlation has no critical
// enhancement. T in K, rho in kg/m3, every result in Pa s; NaN outside
// insideTransportRange (transport_range.h).
struct ViscosityParts {
    double diluteGas;       // eta0(T)
    double initialDensity;  // eta1(T) times the molar density
    double residual;        // Delta eta(T, rho)
};

ViscosityParts viscosityPartsOfTD(double T, double rho);

// eta0 + eta1 rho + Delta eta, added in that order.
double viscosityOfTD(double T, double rho);

}  // namespace korva
