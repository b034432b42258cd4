#pragma once

namespace korva {

// The equation of state's own critical point, where its isotherm is flat and
// inflected ((dp/drho)_T = 0 and (d2p/drho2)_T = 0). It lies about 15 uK above
// the published Tc, 0.027 kPa above the published pc and 0.0005 % below the
// published density; between the two the equation has a two-phase dome of
// its own. Found in 256-bit arithmetic (tests/accuracy/precise_critical_point.h:
// secant steps in T on an isotherm's least slope, each with the density where
// that slope is least) and rounded to the nearest double;
// tests/accuracy/critical_point_test.cpp recomputes them.
namespace EquationCriticalPoint {
inline constexpr double T_K = 441.81001489490217;
inline constexpr double p_kPa = 1869.0271118194989;
inline constexpr double rho_kgPerM3 = 606.8024811847506;
// What the double T_K leaves out of the critical temperature: Tc - T is
// (T_K - T) + TLow_K.
inline constexpr double TLow_K = 1.4402478529382865e-14;
}  // namespace EquationCriticalPoint

}  // namespace korva
