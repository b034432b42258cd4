#pragma once

// The engine along an isobar, through korva.h alone: each state at (T, p) in
// SI units (K, Pa, kg/m3, J/(kg K), Pa s, W/(m K), J/kg), with its phase and
// whether every property the CFD files need has a number inside the
// equation's published range.

#include <string>

namespace korva::cfd {

struct EnginePoint {
    double T = 0;       // K
    double rho = 0;     // kg/m3
    double cp = 0;      // J/(kg K)
    double mu = 0;      // Pa s
    double kappa = 0;   // W/(m K)
    double h = 0;       // J/kg, on the engine's reference
    double s = 0;       // J/(kg K)
    double compressibility = 0;  // 1/Pa
    int phase = 0;      // a korva_phase
    bool usable = false;  // every property above answered KORVA_OK (not extrapolated)
    std::string reason;   // why not, in the engine's words, where not usable
};

EnginePoint engineAt(double T_K, double p_Pa);

// The saturation temperature at p in K; NaN at or above the critical pressure.
double saturationTemperature(double p_Pa);

// The engine's range and constants by their C names ("Tmin_K", "pmax_kPa", ...).
double engineConstant(const char* name);

// The saturated liquid and vapour at p; both unusable (with the reason) at
// or above the critical pressure.
struct SaturatedPhases {
    EnginePoint liquid, vapour;
};
SaturatedPhases saturatedAt(double p_Pa);

// "liquid", "vapour", ... as the engine names a phase.
std::string phaseName(int phase);

}  // namespace korva::cfd
