#pragma once

#include "states/state.h"

namespace korva {

// Thermal conductivity from temperature and density: the dilute gas, a
// residual part and the critical enhancement. T in K, rho in kg/m3, every
// result in W/(m K); NaN outside insideTransportRange (transport_range.h).
struct ThermalConductivityParts {
    double diluteGas;            // lambda0(T)
    double residual;             // lambdar(T, rho)
    double criticalEnhancement;  // lambdac(T, rho), 0 where chi <= 0 and at rho = 0
};

// What the enhancement takes from the equation of state, in SI units: cp and
// cv in J/(kg K), (d rho/d p)_T in (kg/m3)/Pa at (T, rho) and at (Tref, rho).
struct EquationOfStateInputs {
    double cp;
    double cv;
    double dRhoDp;
    double dRhoDpAtTref;
};

// The reference temperature of the enhancement's background term, 1.5 Tc.
double enhancementTref();

// The inputs from the engine: cp, cv and (d rho/d p)_T of `atTD`, one phase
// at its own (T, rho) (a single-phase or a saturated state), and
// (d rho/d p)_T of singlePhaseOfTD(Tref, rho).
EquationOfStateInputs equationOfStateInputsOf(const State& atTD);

// The parts from given inputs and the viscosity eta (Pa s) at the same state.
ThermalConductivityParts thermalConductivityPartsOf(double T, double rho,
                                                    const EquationOfStateInputs& eos, double eta);

// The parts with every input from the engine (singlePhaseOfTD) and viscosityOfTD.
ThermalConductivityParts thermalConductivityPartsOfTD(double T, double rho);

// lambda0 + lambdar + lambdac, added in that order.
double thermalConductivityOfTD(double T, double rho);
double thermalConductivityOf(const ThermalConductivityParts& parts);

}  // namespace korva
