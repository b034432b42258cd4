#pragma once

#include <cstdint>
#include <limits>

namespace korva {

// The converged engine: every property of the equation of state from any
// usual pair of inputs, each solved until a double holds no more. Plain
// functions of doubles, no state, callable from any number of threads.
//
// Units at this boundary: T in K, p in kPa, density in kg/m3, specific volume
// in m3/kg, h, u and g in kJ/kg, s, cp and cv in kJ/(kg K), w in m/s, the
// Joule-Thomson coefficient in K/kPa, the isothermal compressibility in 1/kPa,
// the isobaric expansivity in 1/K; x is the vapour mass fraction.

// Why a state is what it is. Every result carries one; only `ok` and
// `extrapolated` come with numbers, every other status with NaN throughout.
enum class Status : std::uint8_t {
    ok,            // inside the equation's published range
    extrapolated,  // 500-1000 K, or denser than the published 6.24 mol/dm3
    notFinite,     // an input is NaN or infinite
    outsideRange,  // an input or the state lies outside 165-1000 K, 1e-20 kPa-50 MPa, 0 <= x <= 1
    noSolution,    // no state of the equation has these inputs in that range
};

enum class Phase : std::uint8_t {
    none,           // no state (see the status)
    liquid,         // below Tc, denser than saturated vapour at its T
    vapour,         // below Tc, on the vapour side
    supercritical,  // at or above Tc
    twoPhase,       // saturated liquid and vapour in equilibrium, 0 < x < 1
};

// Text for a status or a phase, for hosts that show the reason.
const char* statusText(Status status);
const char* phaseText(Phase phase);

// One state. In the two-phase region T, p, rho, v, h, s, u, g and x
// describe the mixture; Z and the derivative properties (cp, cv, w,
// jouleThomson, isentropicExponent, compressibility, expansivity, dRhoDp) are
// NaN. A saturated phase (x = 0 or 1 exactly) is that phase, liquid or vapour,
// with every property. x is NaN in a single phase off the saturation line.
struct State {
    Status status = Status::noSolution;
    Phase phase = Phase::none;
    double T;                   // K
    double p;                   // kPa
    double rho;                 // kg/m3
    double v;                   // m3/kg
    double h;                   // kJ/kg
    double s;                   // kJ/(kg K)
    double u;                   // kJ/kg
    double g;                   // kJ/kg, Gibbs energy
    double cp;                  // kJ/(kg K)
    double cv;                  // kJ/(kg K)
    double w;                   // m/s, speed of sound
    double Z;                   // compressibility factor p/(rho R T)
    double x;                   // vapour mass fraction
    double jouleThomson;        // K/kPa, (dT/dp) at constant h
    double isentropicExponent;  // w^2 rho / p
    double compressibility;     // 1/kPa, -(1/v)(dv/dp) at constant T
    double expansivity;         // 1/K, (1/v)(dv/dT) at constant p
    double dRhoDp;              // (kg/m3)/kPa, (d rho/d p) at constant T
    // The state's slopes in (T, rho), each with the other held, as the
    // equation of state gave them where the state was evaluated: its partial
    // derivatives are formed from these without evaluating it again. NaN
    // where the state is not one phase evaluated at its (T, rho) (a mixture,
    // no numbers).
    double dPdTAtRho = std::numeric_limits<double>::quiet_NaN();    // kPa/K
    double dPdRhoAtT = std::numeric_limits<double>::quiet_NaN();    // kPa/(kg/m3)
    double dHdTAtRho = std::numeric_limits<double>::quiet_NaN();    // kJ/(kg K)
    double dHdRhoAtT = std::numeric_limits<double>::quiet_NaN();    // (kJ/kg)/(kg/m3)
    double dSdRhoAtT = std::numeric_limits<double>::quiet_NaN();    // (kJ/(kg K))/(kg/m3)
    double dUdRhoAtT = std::numeric_limits<double>::quiet_NaN();    // (kJ/kg)/(kg/m3)
};

// What a caller will read of a one-phase state beyond T, p, rho, v, its phase
// and its status: every property, or only h besides, or nothing more. A caller
// that reads one property asks for no more, and the evaluation at the answer
// forms only the sums those need (the same doubles as the whole state's); the
// properties not asked for are NaN. Mixtures and the pairs without a lean
// path answer every property whatever is asked.
enum class StateNeeds { everything, enthalpy, basics };

// States from each input pair. (T, x) and (p, x) lie on the saturation line.
State stateOfTP(double T, double p);
State stateOfTP(double T, double p, StateNeeds needs);
State stateOfTD(double T, double rho);
State stateOfTV(double T, double v);
State stateOfPH(double p, double h);
State stateOfPH(double p, double h, StateNeeds needs);
State stateOfPS(double p, double s);
State stateOfTX(double T, double x);
State stateOfPX(double p, double x);
State stateOfHS(double h, double s);
// (T, s) and (p, rho) have one state each, and so have rho with u, h or s:
// those rise with T on an isochore, in one phase or two.
State stateOfTS(double T, double s);
State stateOfPD(double p, double rho);
State stateOfDU(double rho, double u);
State stateOfDH(double rho, double h);
State stateOfDS(double rho, double s);
// On an isotherm the enthalpy falls with density, then rises again in the
// liquid (below Tc) or the dense fluid (above): h may be met twice. stateOfTH
// answers the less dense state (vapour, the mixture, or liquid on the falling
// stretch), denserStateOfTH the denser (on the rising stretch); where only one
// state has (T, h), both answer it.
State stateOfTH(double T, double h);
State denserStateOfTH(double T, double h);

// The equation of state's own phase equilibrium: equal pressure and equal
// Gibbs energy of both phases, at a temperature from 165 K or at a pressure
// from the triple-point pressure up to the equation's own critical point
// (states/critical_point.h), a little above the published Tc and Pc.
struct Saturation {
    Status status = Status::noSolution;
    double T;           // K
    double p;           // kPa
    State liquid;       // the saturated liquid, x = 0
    State vapour;       // the saturated vapour, x = 1
    double latentHeat;  // kJ/kg, h'' - h'
};

Saturation saturationOfT(double T);
Saturation saturationOfP(double p);

// Every property at (T, rho) as one phase, without asking whether the state is
// stable: what the flash routines and the transport properties build on.
// T in K, rho in kg/m3; no status check beyond what the arithmetic gives.
State singlePhaseOfTD(double T, double rho);

}  // namespace korva
