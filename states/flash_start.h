#pragma once

#include <optional>

#include "states/pressure_flash.h"
#include "states/state.h"

namespace korva {

// Where the (p, h) and (p, s) flash starts its Newton steps in (T, rho): the
// side of the phase equilibrium a value lies on, decided by a margin, and an
// estimate of T and rho good to a few digits. Both come from a table of the
// engine's own states along isobars spaced evenly in ln p, built on first use
// (a few tens of milliseconds, once per process; safe from any number of
// threads).
// The estimate only saves steps: the steps decide every bit of the answer.
struct FlashStart {
    // liquid, vapour, supercritical (above the critical pressure), or
    // twoPhase: a value clear of both saturated phases' and between them,
    // which the phase equilibrium at p answers (T and rho are no start then).
    Phase side;
    // The value lies within the margin of the saturated one: the side holds
    // only if the solved T lies below the saturation temperature (liquid) or
    // above it (vapour) beyond rounding, which the caller confirms against
    // Tsat, here the saturation line's series' own; a mixture's value would
    // give a metastable state on the wrong side of it. T and rho are then the
    // saturated phase carried along the isobar.
    bool nearSaturation;
    double T;       // K
    double rho;     // mol/dm3
    double Tsat;    // K, the saturation temperature at p; NaN above it
    double rhoLiq;  // mol/dm3, the saturated densities at p; NaN above it
    double rhoVap;
};

// The start for the state at p (kPa) with the given enthalpy or entropy; none
// where the table does not reach: near the critical pressure and beyond the
// table's pressures.
std::optional<FlashStart> flashStartOf(double p, double value, Caloric given);

// A start for the density (mol/dm3) of the (T, p) state on the side `phase`
// (liquid, vapour, or supercritical) from the same table: its knots' ln rho,
// cubic in T along each isobar, across isobars in ln p; within about 1e-5 of
// the state where it answers, NaN where it does not (next to the saturation
// line, near the critical pressure, beyond the table). Only a start: the
// Newton steps on the equation decide every bit.
double densityStartOf(double T, double p, Phase phase);

// The (T, p) state as stateOfTP answers it, its density steps started from
// the saturation line's series and the correlations alone: what the table is
// built from.
State stateOfTPFromTheLine(double T, double p);

// The margin, in kJ/kg, by which an enthalpy must lie beyond a saturated
// phase's (as the table gives it) for the table to name its side outright;
// for an entropy this over the saturation temperature. The table's saturated
// values err by at most 1e-3 kJ/kg.
inline constexpr double flashSideMargin_kJPerKg = 0.02;

}  // namespace korva
