#pragma once

#include <cmath>

#include "elementary/elementary.h"
#include "states/reduced_helmholtz.h"
#include "states/state.h"

namespace korva {

// The property relations of the converged engine, from the scaled
// derivatives at one (T, rho). Internal units: rho in mol/dm3, p in kPa.
namespace SinglePhase {

// Of 1 + 2 delta alphaR_d + delta^2 alphaR_dd: (dp/drho)_T over R T.
inline double slopeFactor(const ReducedHelmholtz& r) {
    return 1.0 + 2.0 * r.deltaAlphaR_d + r.delta2AlphaR_dd;
}
// Of 1 + delta alphaR_d - delta tau alphaR_dt: (dp/dT)_rho over rho R.
inline double temperatureFactor(const ReducedHelmholtz& r) {
    return 1.0 + r.deltaAlphaR_d - r.deltaTauAlphaR_dt;
}
inline double tauAlpha_t(const ReducedHelmholtz& r) { return r.tauAlpha0_t + r.tauAlphaR_t; }
inline double tau2Alpha_tt(const ReducedHelmholtz& r) { return r.tau2Alpha0_tt + r.tau2AlphaR_tt; }

// The molar Gibbs energy over R T less its delta-free ideal terms, which are
// equal in two phases at one T: ln delta + alphaR + Z. Phases at one T and p
// compare, and reach equilibrium, on this.
inline double reducedGibbsLessIdeal(double delta, const ReducedHelmholtz& r) {
    return elementary::log(delta) + r.alphaR + (1.0 + r.deltaAlphaR_d);
}

double pressure(double T, double rho, const ReducedHelmholtz& r);  // kPa
double enthalpy(double T, const ReducedHelmholtz& r);              // kJ/kg
double entropy(const ReducedHelmholtz& r);                         // kJ/(kg K)
double isochoricHeatCapacity(const ReducedHelmholtz& r);           // kJ/(kg K)
// (dh/dT)_rho, (dh/drho)_T, (ds/dT)_rho, (ds/drho)_T, (dp/dT)_rho, (dp/drho)_T
// in kJ/kg, kJ/(kg K), kPa, K and mol/dm3.
double enthalpySlopeT(const ReducedHelmholtz& r);
double enthalpySlopeRho(double T, double rho, const ReducedHelmholtz& r);
double entropySlopeT(double T, const ReducedHelmholtz& r);
double entropySlopeRho(double rho, const ReducedHelmholtz& r);
double pressureSlopeT(double rho, const ReducedHelmholtz& r);
double pressureSlopeRho(double T, const ReducedHelmholtz& r);
// The six slopes a State carries (dPdTAtRho to dUdRhoAtT), in its units, at
// T in K and rho in mol/dm3.
struct SlopesInTRho {
    double pT, pRho, hT, hRho, sRho, uRho;
};
SlopesInTRho slopesInTRho(double T, double rho, const ReducedHelmholtz& r);

}  // namespace SinglePhase

// Every property of the one-phase state at (T, rho) with the given phase and
// status; x is NaN.
State singlePhaseState(const TemperatureTerms& tt, double rho, Phase phase, Status status);
// The same from density terms already formed at rho / Dc.
State singlePhaseState(const TemperatureTerms& tt, const DensityTerms& dt, double rho, Phase phase,
                       Status status);

// Only what `needs` asks of the one-phase state at (T, rho) (StateNeeds),
// its pressure held at p, and whether it is stable as stableOrNone judges it
// (which (d rho/d p)_T, kept, decides); every value the same double as
// singlePhaseState's and holdPressure's.
// A state holding T, p, rho, v, its phase and its status alone.
State basicState(double T, double rho, Phase phase, Status status, double p);
State leanSinglePhaseState(const TemperatureTerms& tt, const DensityTerms& dt, double rho,
                           Phase phase, Status status, double p, StateNeeds needs);

// The state's pressure set to one known better than its density gives it
// (the input, or the vapour's at saturation), with what is formed from it:
// Z and the isentropic exponent. In a liquid near zero pressure the density's
// pressure is a small difference of large terms.
void holdPressure(State& s, double p);

}  // namespace korva
