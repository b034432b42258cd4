#pragma once

#include <array>

namespace korva {

// The parts of the (T, p) plane that the accuracy figures are given for. A
// state belongs to the critical region if it lies in its box, to the
// extrapolation if it lies above the equation's published temperature range,
// and otherwise to the phase the shipped density solver chooses for it.
enum class Region { compressedLiquid, vapour, supercritical, critical, extrapolation };

inline constexpr int regionCount = 5;

inline constexpr std::array<const char*, regionCount> regionNames = {
    "compressed liquid", "vapour", "supercritical (T >= Tc)", "critical region",
    "500-1000 K (extrapolation)"};

// Where the equation of state is published as valid.
namespace ValidRange {
inline constexpr double Tmin_K = 165.0;
inline constexpr double Tmax_K = 500.0;
inline constexpr double pmax_kPa = 50000.0;
inline constexpr double rhoMax_molPerDm3 = 6.24;
}  // namespace ValidRange

// The box around the critical point (441.81 K, 1869 kPa) where the density
// solver's loose tolerance turns into large density errors.
namespace CriticalBox {
inline constexpr double Tmin_K = 435.0;
inline constexpr double Tmax_K = 455.0;
inline constexpr double pmin_kPa = 1500.0;
inline constexpr double pmax_kPa = 2500.0;
}  // namespace CriticalBox

}  // namespace korva
