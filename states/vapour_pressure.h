#pragma once

namespace korva {

// The equation's own vapour pressure estimated cheaply: the correlation
// corrected by a table of their ratio, interpolated. Close enough to decide
// the phase of a (T, p) state without solving the equilibrium, except within
// estimateMargin of it.
namespace VapourPressureTable {
inline constexpr double Tfirst_K = 165.0;
inline constexpr int nodes = 276;  // 165 K to 440 K, one a kelvin
inline constexpr double Tlast_K = Tfirst_K + (nodes - 1);
// What the estimate may miss the equation's vapour pressure by, relative: ten
// times the worst the test finds on a fine grid (1e-7, close to 440 K; 5e-10
// below 420 K).
inline constexpr double estimateMargin = 1e-6;
}  // namespace VapourPressureTable

// kPa at T in [Tfirst_K, Tlast_K].
double vapourPressureEstimate(double T);

}  // namespace korva
