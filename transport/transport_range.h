#pragma once

#include <cmath>

#include "fluid/constants.h"

namespace korva {

// The (T, rho) inputs the viscosity and thermal conductivity answer: the
// engine's temperatures, 165-1000 K, and any non-negative density; NaN
// otherwise. The dilute-gas conductivity has a pole near 97 K, and above
// about 205 K the residual viscosity has one at a density just beyond that
// of 50 MPa (2059 kg/m3 at 210 K, 2009 kg/m3 at 300 K): the engine's states
// stay clear of both, a bare (T, rho) need not.
inline constexpr double transportTmin = FluidConstants::Ttp;
inline constexpr double transportTmax = 1000.0;

inline bool insideTransportRange(double T, double rho) {
    return std::isfinite(T) && std::isfinite(rho) && T >= transportTmin && T <= transportTmax &&
           rho >= 0.0;
}

}  // namespace korva
