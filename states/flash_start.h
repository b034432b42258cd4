#pragma once

#include <optional>

#include "states/pressure_flash.h"
#include "states/state.h"

namespace korva {

// Where the (p, h) and (p, s) flash starts its Newton steps in (T, rho): the
// side of the phase equilibrium a value lies on, decided by a margin, and an
// estimate of T and rho good to a few digits. Both come from a table of the
// engine's own states along isobars spaced evenly in ln p, built on first use
// (a few milliseconds, once per process; safe from any number of threads).
// The estimate only saves steps: the steps decide every bit of the answer.
struct FlashStart {
    Phase side;      // liquid, vapour, or supercritical (above the critical pressure)
    double T;        // K
    double rho;      // mol/dm3
    double Tsat;     // K, the saturation temperature at p; NaN above it
    double rhoLiq;   // mol/dm3, the saturated densities at p; NaN above it
    double rhoVap;
};

// The start for the state at p (kPa) with the given enthalpy or entropy; none
// where the table does not decide: within its margin of the saturated values
// (the mixture, and the one-phase states next to the saturation line), near
// the critical pressure, and beyond the table's pressures.
std::optional<FlashStart> flashStartOf(double p, double value, Caloric given);

// The margin, in kJ/kg, by which an enthalpy must lie beyond a saturated
// phase's (as the table gives it) for the table to name its side; for an
// entropy this over the saturation temperature.
inline constexpr double flashSideMargin_kJPerKg = 0.2;

}  // namespace korva
