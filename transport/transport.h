#pragma once

#include "states/state.h"

namespace korva {

// The properties a heat-transfer calculation needs at one state of the
// engine. Units: eta in Pa s, lambda in W/(m K), sigma in N/m, the kinematic
// viscosity and the thermal diffusivity in m2/s.
struct Transport {
    double eta;                 // viscosity
    double lambda;              // thermal conductivity
    double sigma;               // surface tension
    double prandtl;             // cp eta / lambda
    double kinematicViscosity;  // eta / rho
    double thermalDiffusivity;  // lambda / (rho cp)
};

// At a single-phase state and at a saturated liquid or vapour (x = 0 or 1):
// every number but sigma, which belongs to the saturation line: sigma at the
// T of a saturated or two-phase state, NaN at any other. Inside the two-phase
// region (0 < x < 1) only sigma. All NaN unless the state's status is ok or
// extrapolated. No state is kept: callable from any number of threads.
Transport transportOf(const State& state);

}  // namespace korva
