#pragma once

#include <optional>
#include <string_view>

#include "properties/solved_state.h"
#include "units/unit_systems.h"

namespace korva {

// A row of a saturation table: both saturated phases at one temperature or
// pressure, from one phase equilibrium. Every host's saturation table (the
// companion's and the Office add-in's SaturationTable, the calculator page's,
// korva.saturation and korva_saturation) is made of these rows, so a row
// means the same everywhere: the liquid is the state at x = 0 and the vapour
// the state at x = 1, to the bit.

enum class SaturationAlong { temperature, pressure };

// "T" or "P" in either case, blanks around it allowed.
std::optional<SaturationAlong> saturationAlongNamed(std::string_view letter);

struct SaturationRow {
    SolvedState liquid;
    SolvedState vapour;
    Outcome outcome;  // the row's own: the liquid's temperature's (both phases share it)
    Cause cause;
};

// `given` in the caller's units. The transport correlations run when asked.
SaturationRow saturationRowOf(SaturationAlong along, double given, Units units, bool withTransport);

// The latent heat, h'' - h' in the caller's units (the difference of the two
// enthalpies as each host shows them).
PropertyResult latentHeatOf(const SaturationRow& row, Units units);

}  // namespace korva
