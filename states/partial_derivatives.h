#pragma once

#include <array>
#include <cstdint>

#include "states/state.h"

namespace korva {

struct TemperatureTerms;
struct DensityTerms;

// Exact partial derivatives of a one-phase state. The equation of state is a
// function of (T, rho), so every first derivative (da/db) at constant c among
// the state's variables is a ratio of Jacobians in (T, rho):
//   (da/db)_c = (a_T c_rho - a_rho c_T) / (b_T c_rho - b_rho c_T),
// with a_T = (da/dT) at constant rho and a_rho = (da/drho) at constant T.
// Units as the engine's State: K, kPa, kg/m3, m3/kg, kJ/kg, kJ/(kg K).

enum class StateVariable : std::uint8_t { T, p, rho, v, h, s, u, g };
inline constexpr int stateVariableCount = 8;

// Each variable's slope along T at constant rho and along rho at constant T.
struct StateSlopes {
    std::array<double, stateVariableCount> alongT{};
    std::array<double, stateVariableCount> alongRho{};
};

// T in K, rho in kg/m3, as one phase whether or not it is stable there.
StateSlopes stateSlopesOf(double T, double rho);
StateSlopes stateSlopesOf(const TemperatureTerms& tt, const DensityTerms& dt, double rho);

// (d of / d withRespectTo) at constant heldConstant; NaN where it is not
// defined (withRespectTo and heldConstant the same) or not finite (at the
// critical point, where (dp/drho)_T vanishes, some diverge).
double partialDerivative(const StateSlopes& slopes, StateVariable of, StateVariable withRespectTo,
                         StateVariable heldConstant);

// The same of a state the engine answered: a single phase or a saturated
// phase (x = 0 or 1, that phase's own derivative). NaN for a mixture and for
// a state without numbers; the mixture's are in states/two_phase_derivatives.h.
double partialDerivativeOf(const State& state, StateVariable of, StateVariable withRespectTo,
                           StateVariable heldConstant);

// The second derivatives of the pressure surface and the fundamental
// derivative of gas dynamics Gamma = 1 + (rho / w) (dw/drho)_s, at (T, rho):
// kPa/(kg/m3)^2, kPa/K^2, kPa/(K kg/m3) and a pure number.
struct PressureCurvature {
    double d2PdRho2AtT;
    double d2PdT2AtRho;
    double d2PdTdRho;
    double fundamentalDerivative;
};
PressureCurvature pressureCurvatureOf(double T, double rho);

// Of a single phase or a saturated phase; NaN for a mixture or a state
// without numbers.
PressureCurvature pressureCurvatureOf(const State& state);
double fundamentalDerivativeOf(const State& state);

}  // namespace korva
