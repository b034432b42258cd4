#pragma once

namespace korva {

// The equation's phase equilibrium within CriticalCoexistence::span_K
// (12.5 mK) below its own critical point, from the series of
// states/critical_coexistence.h: there a double evaluation of the equilibrium
// equations resolves the two phases poorly (their Jacobian vanishes with the
// fifth power of the width; 1e-7 of the density at 10 uK), the series hold
// them to 1e-18.

// How far T (K) lies below the equation's critical temperature, counting the
// digits its nearest double leaves out: positive up to and including
// EquationCriticalPoint::T_K itself.
double belowCriticalPoint(double T);

// The saturated densities (mol/dm3) at T, if 0 < belowCriticalPoint(T) <=
// span_K; false elsewhere.
bool coexistingDensities(double T, double& rhoL, double& rhoV);

// The saturation temperature (K) at p (kPa), if p lies below the critical
// pressure by no more than the vapour pressure falls over span_K; NaN
// elsewhere.
double nearCriticalSaturationTemperature(double p);

// Whether a one-phase state at (T, rho in mol/dm3) lies inside the
// equation's dome near its critical point (strictly between the saturated
// densities), where the stable state is two-phase.
bool insideNearCriticalDome(double T, double rho);

}  // namespace korva
