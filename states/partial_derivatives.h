#pragma once

#include <array>
#include <cstdint>

#include "states/state.h"

namespace korva {

struct TemperatureTerms;
struct DensityTerms;

// Exact partial derivatives of a state. The equation of state is a function
// of (T, rho), so every first derivative (da/db) at constant c among the
// state's variables is a ratio of Jacobians in (T, rho):
//   (da/db)_c = (a_T c_rho - a_rho c_T) / (b_T c_rho - b_rho c_T),
// with a_T = (da/dT) at constant rho and a_rho = (da/drho) at constant T. A
// two-phase mixture is a function of (T, x) instead, its slopes along T those
// of the saturated phases along the saturation line; the same ratio in
// (T, x) gives its derivatives. Units as the engine's State: K, kPa, kg/m3,
// m3/kg, kJ/kg, kJ/(kg K); x a mass fraction.

enum class StateVariable : std::uint8_t { T, p, rho, v, h, s, u, g, x };
inline constexpr int stateVariableCount = 9;

// Each variable's slope along T and along a second coordinate (rho in one
// phase, x in two), the other held. x has none in one phase (NaN).
struct StateSlopes {
    std::array<double, stateVariableCount> alongT{};
    std::array<double, stateVariableCount> alongSecond{};
};

// T in K, rho in kg/m3, as one phase whether or not it is stable there.
StateSlopes stateSlopesOf(double T, double rho);
StateSlopes stateSlopesOf(const TemperatureTerms& tt, const DensityTerms& dt, double rho);

// Whether holding one of the two holds the other: the same variable, or rho
// and v.
bool fixEachOther(StateVariable one, StateVariable other);

// (d of / d withRespectTo) at constant heldConstant; NaN where it is not
// defined (withRespectTo and heldConstant the same, or fixing each other),
// exactly 0 where `of` is fixed by heldConstant, and NaN where it is
// not finite (at the critical point, where (dp/drho)_T vanishes, some
// diverge; in two phases, where T and p are one).
double partialDerivative(const StateSlopes& slopes, StateVariable of, StateVariable withRespectTo,
                         StateVariable heldConstant);

// The slopes of a state the engine answered, for several derivatives of it
// at the cost of one: a single or saturated phase's own in (T, rho), those
// it carries from its own evaluation (the equation's at its (T, rho) for a
// state that carries none); a mixture's in (T, x); NaN throughout for a
// state without numbers.
StateSlopes slopesOf(const State& state);

// The same of a state the engine answered. A single phase: its own. A
// mixture (0 < x < 1): the homogeneous mixture's, along the saturation line
// (states/two_phase_derivatives.h). A saturated phase (x = 0 or 1): that
// phase's own, unless x is one of the three, then the line's (at x = 0,
// (d rho/d p) at constant x is the saturated liquid's d rho'/dp). NaN for a
// state without numbers.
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
double pressureDensityCurvatureOf(const State& state);
double pressureTemperatureCurvatureOf(const State& state);

}  // namespace korva
