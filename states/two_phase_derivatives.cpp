#include "states/two_phase_derivatives.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "fluid/constants.h"
#include "states/near_critical.h"
#include "states/reduced_helmholtz.h"

namespace korva {

using FluidConstants::Dc;
using FluidConstants::Mw;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

constexpr std::size_t at(StateVariable variable) { return static_cast<std::size_t>(variable); }

// A saturated phase's slopes along the line from its slopes in (T, rho).
std::array<double, stateVariableCount> alongTheLine(const StateSlopes& slopes, double dPdT) {
    const std::size_t p = at(StateVariable::p);
    const double dRhodT = (dPdT - slopes.alongT[p]) / slopes.alongSecond[p];
    std::array<double, stateVariableCount> line{};
    for (std::size_t k = 0; k < line.size(); ++k) {
        line[k] = slopes.alongT[k] + slopes.alongSecond[k] * dRhodT;
    }
    line[at(StateVariable::T)] = 1.0;
    line[p] = dPdT;
    line[at(StateVariable::x)] = 0.0;
    return line;
}

// The same from the series: the phase's density (kg/m3) and entropy, their
// slopes along the line and its p and dp/dT. v = 1/rho, u = h - p v, and
// dg = v dp - s dT (g' = g'' along the line).
std::array<double, stateVariableCount> alongTheLine(const SaturationPoint& point, double dPdT, double rho,
                                                    double s, double dRhodT, double dHdT, double dSdT) {
    using V = StateVariable;
    const double v = 1.0 / rho, dVdT = -dRhodT / (rho * rho);
    std::array<double, stateVariableCount> line{};
    line[at(V::T)] = 1.0;
    line[at(V::p)] = dPdT;
    line[at(V::rho)] = dRhodT;
    line[at(V::v)] = dVdT;
    line[at(V::h)] = dHdT;
    line[at(V::s)] = dSdT;
    line[at(V::u)] = dHdT - dPdT * v - point.p * dVdT;
    line[at(V::g)] = v * dPdT - s;
    line[at(V::x)] = 0.0;
    return line;
}

// Clapeyron's dp/dT; rho in kg/m3.
double clapeyronSlope(double sL, double sV, double rhoL, double rhoV) {
    return (sV - sL) / (1.0 / rhoV - 1.0 / rhoL);
}

bool hasNumbers(const Saturation& saturation) {
    return saturation.status == Status::ok || saturation.status == Status::extrapolated;
}

// The phases' slopes along the line from the series' own derivatives.
SaturationSlopes seriesSlopesOf(const SaturationPointAndSlopes& line) {
    const SaturationPoint& point = line.point;
    const SaturatedPhasesAlongT& phases = line.alongT;
    const double rhoL = point.rhoL * Mw, rhoV = point.rhoV * Mw;  // kg/m3
    SaturationSlopes slopes;
    slopes.dPdT = clapeyronSlope(point.sL, point.sV, rhoL, rhoV);
    slopes.liquid = alongTheLine(point, slopes.dPdT, rhoL, point.sL, phases.rhoL * Mw, phases.hL, phases.sL);
    slopes.vapour = alongTheLine(point, slopes.dPdT, rhoV, point.sV, phases.rhoV * Mw, phases.hV, phases.sV);
    return slopes;
}

// The lever rule's mixture of the line's phases (below).
StateSlopes mixtureOf(const SaturationPoint& point, const SaturationSlopes& line, double x);

}  // namespace

bool lineUnresolvedAt(double T) { return belowCriticalPoint(T) < lineUnresolvedBelowCritical_K; }

SaturationSlopes saturationSlopesOf(const Saturation& saturation) {
    SaturationSlopes slopes;
    if (!hasNumbers(saturation)) {
        slopes.dPdT = notANumber;
        slopes.liquid.fill(notANumber);
        slopes.vapour.fill(notANumber);
        return slopes;
    }
    // Both phases were evaluated at the equilibrium and carry their slopes.
    const State& L = saturation.liquid;
    const State& V = saturation.vapour;
    slopes.dPdT = clapeyronSlope(L.s, V.s, L.rho, V.rho);
    slopes.liquid = alongTheLine(slopesOf(L), slopes.dPdT);
    slopes.vapour = alongTheLine(slopesOf(V), slopes.dPdT);
    return slopes;
}

SaturationSlopes saturationSlopesOf(const SaturationPoint& line) {
    const double rhoL = line.rhoL * Mw, rhoV = line.rhoV * Mw;  // kg/m3
    // Both phases at one T: the temperature's terms formed once.
    const TemperatureTerms tt = temperatureTermsOf(line.T);
    SaturationSlopes slopes;
    slopes.dPdT = clapeyronSlope(line.sL, line.sV, rhoL, rhoV);
    slopes.liquid = alongTheLine(stateSlopesOf(tt, densityTermsOf(rhoL / Mw / Dc), rhoL), slopes.dPdT);
    slopes.vapour = alongTheLine(stateSlopesOf(tt, densityTermsOf(rhoV / Mw / Dc), rhoV), slopes.dPdT);
    return slopes;
}

double saturationDerivative(const SaturationSlopes& slopes, bool vapour, StateVariable of,
                            StateVariable withRespectTo) {
    const auto& line = vapour ? slopes.vapour : slopes.liquid;
    const double derivative = line[at(of)] / line[at(withRespectTo)];
    return std::isfinite(derivative) ? derivative : notANumber;
}

StateSlopes mixtureSlopesOfT(double T, double x) {
    if (x == 0.0 || x == 1.0) {
        const SaturationPoint point = saturationPointOfT(T);
        return mixtureOf(point, saturationSlopesOf(point), x);
    }
    const SaturationPointAndSlopes line = saturationPointAndSlopesOfT(T);
    return mixtureOf(line.point, seriesSlopesOf(line), x);
}

namespace {

StateSlopes mixtureOf(const SaturationPoint& point, const SaturationSlopes& line, double x) {
    using V = StateVariable;
    const auto lever = [x](double liquid, double vapour) { return liquid + x * (vapour - liquid); };
    const auto leverSlope = [&line, &lever](V variable) {
        return lever(line.liquid[at(variable)], line.vapour[at(variable)]);
    };
    const double T = point.T, p = point.p;
    const double vL = 1.0 / (point.rhoL * Mw), vV = 1.0 / (point.rhoV * Mw);
    const double v = lever(vL, vV), s = lever(point.sL, point.sV);
    const double vT = leverSlope(V::v), hT = leverSlope(V::h), sT = leverSlope(V::s);
    const double vX = vV - vL, hX = point.hV - point.hL, sX = point.sV - point.sL;
    StateSlopes slopes;
    auto set = [&slopes](V variable, double alongT, double alongX) {
        slopes.alongT[at(variable)] = alongT;
        slopes.alongSecond[at(variable)] = alongX;
    };
    set(V::T, 1.0, 0.0);
    set(V::p, line.dPdT, 0.0);
    set(V::rho, -vT / (v * v), -vX / (v * v));
    set(V::v, vT, vX);
    set(V::h, hT, hX);
    set(V::s, sT, sX);
    // u = h - p v; g = h - T s, the phases' common Gibbs energy, which does not
    // change with x.
    set(V::u, hT - line.dPdT * v - p * vT, hX - p * vX);
    set(V::g, hT - s - T * sT, 0.0);
    set(V::x, 0.0, 1.0);
    return slopes;
}

}  // namespace

}  // namespace korva
