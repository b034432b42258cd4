/*
 * Builds saturation-table rows: both phases from one TX or PX equilibrium, the row's outcome from
 * the liquid's temperature, and the latent heat from the two enthalpies already in the caller's
 * units.
 */
#include "properties/saturation_row.h"

#include <limits>

#include "properties/property_functions.h"
#include "properties/property_list.h"

namespace korva {

namespace {

// Blanks as a spreadsheet's text may carry them, a no-break space in the
// host's code page among them.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0xA0;
}

}  // namespace

std::optional<SaturationAlong> saturationAlongNamed(std::string_view letter) {
    // Casting to unsigned char lets 0xA0 compare as itself; an all-blank text trims to empty and
    // answers nothing.
    while (!letter.empty() && isBlank(static_cast<unsigned char>(letter.front()))) {
        letter.remove_prefix(1);
    }
    while (!letter.empty() && isBlank(static_cast<unsigned char>(letter.back()))) {
        letter.remove_suffix(1);
    }
    if (letter == "T" || letter == "t") {
        return SaturationAlong::temperature;
    }
    if (letter == "P" || letter == "p") {
        return SaturationAlong::pressure;
    }
    return std::nullopt;
}

SaturationRow saturationRowOf(SaturationAlong along, double given, Units units, bool withTransport) {
    const SaturatedPhases phases = solveSaturatedPhases(
        along == SaturationAlong::temperature ? InputPair::TX : InputPair::PX, given, units, withTransport);
    // Only the outcome and cause are kept: both phases share this temperature.
    const PropertyResult temperature = propertyOfState(phases.liquid, Property::T, units);
    return {phases.liquid, phases.vapour, temperature.outcome, temperature.cause};
}

PropertyResult latentHeatOf(const SaturationRow& row, Units units) {
    const PropertyResult liquid = propertyOfState(row.liquid, Property::H, units);
    const PropertyResult vapour = propertyOfState(row.vapour, Property::H, units);
    // Where either side has no number, that side's result is returned unchanged, the liquid's
    // first.
    if (!hasNumber(liquid.outcome)) {
        return liquid;
    }
    if (!hasNumber(vapour.outcome)) {
        return vapour;
    }
    // For example, 2676 less 419 gives 2257; the liquid's outcome is kept.
    return {vapour.value - liquid.value, liquid.outcome};
}

}  // namespace korva
