/*
 * Turns the scaled Helmholtz derivatives at one temperature and molar density into pressure,
 * caloric properties, heat capacities, sound speed and slopes in (T, rho). The SinglePhase
 * functions each form one property from a ReducedHelmholtz. singlePhaseState combines them into a
 * full State, converting molar density to mass density through Mw. leanSinglePhaseState forms only
 * the derivatives a caller asked for. holdPressure can afterwards replace p with a better-known
 * value and re-derive Z and the isentropic exponent from it.
 */
#include "states/single_phase.h"

#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/range.h"

namespace korva {

using namespace FluidConstants;

namespace {
// Molar gas constant over molar mass puts the caloric properties per kg, while pressure keeps Rgas
// with molar density: mol/dm3 times J/(mol K) times K is J/dm3, which is kPa.
constexpr double specificR = Rgas / Mw;  // kJ/(kg K)
}

namespace SinglePhase {

double pressure(double T, double rho, const ReducedHelmholtz& r) {
    // p = rho R T Z, where Z = 1 + delta alphaR_d.
    return (rho * Rgas * T) * (1.0 + r.deltaAlphaR_d);
}
double enthalpy(double T, const ReducedHelmholtz& r) {
    return specificR * T * ((1.0 + r.deltaAlphaR_d) + tauAlpha_t(r));
}
double entropy(const ReducedHelmholtz& r) {
    return specificR * (tauAlpha_t(r) - r.alpha0 - r.alphaR);
}
double isochoricHeatCapacity(const ReducedHelmholtz& r) { return -specificR * tau2Alpha_tt(r); }
double enthalpySlopeT(const ReducedHelmholtz& r) {
    return specificR * (temperatureFactor(r) - tau2Alpha_tt(r));
}
double enthalpySlopeRho(double T, double rho, const ReducedHelmholtz& r) {
    return specificR * T * (r.deltaAlphaR_d + r.delta2AlphaR_dd + r.deltaTauAlphaR_dt) / rho;
}
double entropySlopeT(double T, const ReducedHelmholtz& r) { return isochoricHeatCapacity(r) / T; }
double entropySlopeRho(double rho, const ReducedHelmholtz& r) {
    return -specificR * temperatureFactor(r) / rho;
}
double pressureSlopeT(double rho, const ReducedHelmholtz& r) {
    return rho * Rgas * temperatureFactor(r);
}
double pressureSlopeRho(double T, const ReducedHelmholtz& r) { return Rgas * T * slopeFactor(r); }
SlopesInTRho slopesInTRho(double T, double rho, const ReducedHelmholtz& r) {
    // Per kg/m3 rather than per mol/dm3: divided by Mw. du = T ds - p dv, so
    // (du/drho)_T = -(T (dp/dT)_rho - p) / rho^2, which the residual part
    // alone carries.
    return {pressureSlopeT(rho, r),        pressureSlopeRho(T, r) / Mw,
            enthalpySlopeT(r),             enthalpySlopeRho(T, rho, r) / Mw,
            entropySlopeRho(rho, r) / Mw,  specificR * T * r.deltaTauAlphaR_dt / (rho * Mw)};
}

}  // namespace SinglePhase

State singlePhaseState(const TemperatureTerms& tt, double rho, Phase phase, Status status) {
    // The density terms take the reduced density rho / Dc, not rho itself.
    return singlePhaseState(tt, densityTermsOf(rho / Dc), rho, phase, status);
}

State singlePhaseState(const TemperatureTerms& tt, const DensityTerms& dt, double rho, Phase phase,
                       Status status) {
    using namespace SinglePhase;
    const ReducedHelmholtz r = reducedHelmholtzOf(tt, dt);
    const double T = tt.T;
    const double Z = 1.0 + r.deltaAlphaR_d;
    const double X = temperatureFactor(r);
    const double Y = slopeFactor(r);
    const double rhoMass = rho * Mw;  // g/dm3 = kg/m3
    const double cv = isochoricHeatCapacity(r);
    // Uses cp - cv = R X^2 / Y on a mass basis, so cp grows without bound as Y approaches zero.
    const double cp = cv + specificR * (X * X) / Y;

    State s;
    s.status = status;
    s.phase = phase;
    s.T = T;
    s.p = pressure(T, rho, r);
    s.rho = rhoMass;
    s.v = 1.0 / rhoMass;
    s.h = enthalpy(T, r);
    s.s = entropy(r);
    // Equals h - p/rho: the Z term in the enthalpy cancels.
    s.u = specificR * T * tauAlpha_t(r);
    // h - T s: the tau alpha_t terms of h and s cancel, leaving R T (Z + alpha0 + alphaR).
    s.g = specificR * T * (Z + r.alpha0 + r.alphaR);
    s.cp = cp;
    s.cv = cv;
    // (dp/drho)_s = (cp/cv) (dp/drho)_T; kJ/kg is 1000 m2/s2.
    s.w = std::sqrt(1000.0 * specificR * T * Y * (cp / cv));
    s.Z = Z;
    s.x = std::numeric_limits<double>::quiet_NaN();
    // T (dv/dT)_p / v - 1 is (X - Y) / Y; its numerator formed without the
    // ones, which cancel in a dilute gas.
    const double excess = -(r.deltaAlphaR_d + r.delta2AlphaR_dd + r.deltaTauAlphaR_dt);
    // X - Y reduces to excess, and v (X - Y) / Y is T (dv/dT)_p - v; dividing by cp gives
    // (dT/dp)_h.
    s.jouleThomson = (excess / Y) / (rhoMass * cp);
    s.isentropicExponent = (Y / Z) * (cp / cv);
    // 1 / (rho (dp/drho)_T), where (dp/drho)_T = R T Y on a molar basis.
    s.compressibility = 1.0 / (rho * Rgas * T * Y);
    s.expansivity = X / (T * Y);
    // The molar 1 / (R T Y), multiplied by Mw so that it is in kg/m3 per kPa.
    s.dRhoDp = Mw / (Rgas * T * Y);
    const SlopesInTRho slopes = slopesInTRho(T, rho, r);
    s.dPdTAtRho = slopes.pT;
    s.dPdRhoAtT = slopes.pRho;
    s.dHdTAtRho = slopes.hT;
    s.dHdRhoAtT = slopes.hRho;
    s.dSdRhoAtT = slopes.sRho;
    s.dUdRhoAtT = slopes.uRho;
    return s;
}

State basicState(double T, double rho, Phase phase, Status status, double p) {
    const double rhoMass = rho * Mw;
    State s = stateWithout(status);
    s.phase = phase;
    s.T = T;
    s.p = p;
    s.rho = rhoMass;
    s.v = 1.0 / rhoMass;
    return s;
}

State leanSinglePhaseState(const TemperatureTerms& tt, const DensityTerms& dt, double rho,
                           Phase phase, Status status, double p, StateNeeds needs) {
    using namespace SinglePhase;
    // Both basics and everything take the pressure-derivative path; all fields other than those
    // set here stay as stateWithout left them.
    const bool enthalpy = needs == StateNeeds::enthalpy;
    const ReducedHelmholtz r =
        enthalpy ? enthalpyDerivativesOf(tt, dt) : pressureDerivativesOf(tt, dt);
    const double T = tt.T;
    State s = basicState(T, rho, phase, status, p);
    if (enthalpy) {
        s.h = SinglePhase::enthalpy(T, r);
    }
    // Always kept, because it is the same formula as in the full state, whatever was asked.
    s.dRhoDp = Mw / (Rgas * T * slopeFactor(r));
    return s;
}

void holdPressure(State& s, double p) {
    s.p = p;
    // Z = p / (rho R T) on a mass basis, so it follows the held pressure rather than the
    // density's.
    s.Z = p / (s.rho * specificR * s.T);
    // w^2 rho is in Pa; dividing by 1000 compares it with p in kPa.
    s.isentropicExponent = s.w * s.w * s.rho / (1000.0 * p);
}

State singlePhaseOfTD(double T, double rhoMass) {
    const double rho = rhoMass / Mw;
    // Below Tc the phase is chosen only against the critical density, not against the saturated
    // densities at T.
    const Phase phase = T >= Tc ? Phase::supercritical : rho > Dc ? Phase::liquid : Phase::vapour;
    return singlePhaseState(temperatureTermsOf(T), rho, phase, Status::ok);
}

}  // namespace korva
