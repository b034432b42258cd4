#pragma once

// The liquid or the vapour along one isobar over a temperature range, as the
// polynomials a CFD solver takes: density, cp, viscosity and thermal
// conductivity, each fitted for the least maximum relative error and then
// checked against the engine at thousands of points, the check's error stated
// rounded up. What cannot be fitted is refused with the reason.

#include <array>
#include <string>
#include <variant>

#include "cfd/polynomial_fit.h"

namespace korva::cfd {

enum class Phase { liquid, vapour };

struct FitRequest {
    Phase phase = Phase::liquid;
    double p_Pa = 0;
    double lower_K = 0, upper_K = 0;
    int coefficients = maximumCoefficients;  // per polynomial, 1..8; written padded to eight
    double maxError = 0;                     // a relative error the fits must reach; 0 for none
};

// The solver's reference temperature: its sensible enthalpy is zero there.
inline constexpr double solverStandardTemperature = 298.15;
// How many evenly spaced points check each fit, both ends included.
inline constexpr int densePoints = 4001;

struct PropertyFit {
    const char* name;     // rho, Cp, mu, kappa
    const char* unit;     // SI
    Coefficients coefficients{};
    double measured = 0;  // largest relative error at the check's points
    double spread = 0;    // how far another order of the solver's arithmetic may move it, relative
    double stated = 0;    // what the files say: measured plus spread, with a margin, rounded up
};

struct FluidFit {
    FitRequest request;
    std::array<PropertyFit, 4> properties{};  // rho, Cp, mu, kappa in that order
    double enthalpyMeasured = 0;  // J/kg: largest error of h(T) - h(lower) over the range, with its spread
    double enthalpyStated = 0;
    double Hf = 0, Sf = 0;        // J/kg, J/(kg K): the solver's h + Hf and s + Sf are ours
    double saturation_K = 0;      // the saturation temperature at p (NaN above the critical pressure)
    double compressibility = 0;   // 1/Pa: largest isothermal compressibility over the range
    double molarMass = 0;         // g/mol
};

struct Refusal {
    std::string reason;
    bool errorNotReached = false;  // the fit was possible, only not to the error asked for
};

std::variant<FluidFit, Refusal> fitFluid(const FitRequest& request);

// x times a margin, rounded up to two significant digits: what a file states
// for a measured error (never below it).
double statedError(double measured);

// "liquid", "vapour".
const char* phaseText(Phase phase);

}  // namespace korva::cfd
