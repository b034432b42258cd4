#include "states/two_phase_derivatives.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace korva {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

constexpr std::size_t at(StateVariable variable) { return static_cast<std::size_t>(variable); }

// A saturated phase's slopes along the line from its slopes in (T, rho).
std::array<double, stateVariableCount> alongTheLine(const State& phase, double dPdT) {
    const StateSlopes slopes = stateSlopesOf(phase.T, phase.rho);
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

}  // namespace

SaturationSlopes saturationSlopesOf(const Saturation& saturation) {
    SaturationSlopes slopes;
    if (saturation.status != Status::ok && saturation.status != Status::extrapolated) {
        slopes.dPdT = notANumber;
        slopes.liquid.fill(notANumber);
        slopes.vapour.fill(notANumber);
        return slopes;
    }
    const State& L = saturation.liquid;
    const State& V = saturation.vapour;
    slopes.dPdT = (V.s - L.s) / (V.v - L.v);
    slopes.liquid = alongTheLine(L, slopes.dPdT);
    slopes.vapour = alongTheLine(V, slopes.dPdT);
    return slopes;
}

double saturationDerivative(const SaturationSlopes& slopes, bool vapour, StateVariable of,
                            StateVariable withRespectTo) {
    const auto& line = vapour ? slopes.vapour : slopes.liquid;
    const double derivative = line[at(of)] / line[at(withRespectTo)];
    return std::isfinite(derivative) ? derivative : notANumber;
}

StateSlopes mixtureSlopesOf(const Saturation& saturation, double x) {
    using V = StateVariable;
    const SaturationSlopes line = saturationSlopesOf(saturation);
    const State& L = saturation.liquid;
    const State& Vap = saturation.vapour;
    const auto lever = [x](double liquid, double vapour) { return liquid + x * (vapour - liquid); };
    const auto leverSlope = [&line, &lever](V variable) {
        return lever(line.liquid[at(variable)], line.vapour[at(variable)]);
    };
    const double T = saturation.T, p = saturation.p;
    const double v = lever(L.v, Vap.v), s = lever(L.s, Vap.s);
    const double vT = leverSlope(V::v), hT = leverSlope(V::h), sT = leverSlope(V::s);
    const double vX = Vap.v - L.v, hX = Vap.h - L.h, sX = Vap.s - L.s;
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

}  // namespace korva
