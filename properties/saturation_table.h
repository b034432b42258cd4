#pragma once

#include <cmath>
#include <cstddef>
#include <limits>

#include "properties/property_list.h"
#include "properties/property_functions.h"

// The saturation table every host lays out the same way (the companion's and
// the Office add-in's SaturationTable, the calculator page's table): per step
// from `from` to `to`, the value stepped along (T or P), the other of the two,
// then these columns of the row's two saturated phases. The companion reads
// them here; scripts/property_list.py reads them for the JavaScript API, and
// the row limit and the steps' slack for korva.h.
//
//   COLUMN(property, side, "heading")
//
// property is a name of KORVA_PROPERTIES; side is one bare word of
//   liquid       the saturated liquid's property (x = 0)
//   vapour       the saturated vapour's property (x = 1)
//   difference   the vapour's less the liquid's: H's is the latent heat
//   shared       one value both phases have, read from the liquid (the surface tension)
// and the heading is what a host shows, followed by the unit in brackets.
// clang-format off
#define KORVA_SATURATION_TABLE_COLUMNS(COLUMN)                  \
    COLUMN(D, liquid, "D liquid")                               \
    COLUMN(D, vapour, "D vapour")                               \
    COLUMN(V, liquid, "V liquid")                               \
    COLUMN(V, vapour, "V vapour")                               \
    COLUMN(H, liquid, "H liquid")                               \
    COLUMN(H, vapour, "H vapour")                               \
    COLUMN(H, difference, "latent heat")                        \
    COLUMN(S, liquid, "S liquid")                               \
    COLUMN(S, vapour, "S vapour")                               \
    COLUMN(Cp, liquid, "Cp liquid")                             \
    COLUMN(Cp, vapour, "Cp vapour")                             \
    COLUMN(W, liquid, "W liquid")                               \
    COLUMN(W, vapour, "W vapour")                               \
    COLUMN(Mu, liquid, "Mu liquid")                             \
    COLUMN(Mu, vapour, "Mu vapour")                             \
    COLUMN(Lambda, liquid, "Lambda liquid")                     \
    COLUMN(Lambda, vapour, "Lambda vapour")                     \
    COLUMN(Sigma, shared, "Sigma")
// clang-format on

// A table has at most this many rows after its heading: a range wants larger steps.
#define KORVA_SATURATION_TABLE_MAX_ROWS 1000
#define KORVA_SATURATION_TABLE_DIGITS(number) #number
#define KORVA_SATURATION_TABLE_NUMBER_TEXT(number) KORVA_SATURATION_TABLE_DIGITS(number)
// The step argument's help, naming the limit.
#define KORVA_SATURATION_TABLE_STEP_HELP \
    "step between rows (at most " KORVA_SATURATION_TABLE_NUMBER_TEXT(KORVA_SATURATION_TABLE_MAX_ROWS) " rows)"
// The steps from `from` to `to` are floor((to - from) / step + this) + 1, so
// that a step a hair short of reaching `to` (0.3 / 0.1) still reaches it.
#define KORVA_SATURATION_TABLE_STEP_SLACK 1e-9

namespace korva {

enum class SaturationSide { liquid, vapour, difference, shared };

struct SaturationColumn {
    Property property;
    SaturationSide side;
    const char* heading;
};

#define KORVA_SATURATION_COLUMN_ROW(property, side, heading) \
    SaturationColumn{Property::property, SaturationSide::side, heading},
inline constexpr SaturationColumn saturationTableColumns[] = {
    KORVA_SATURATION_TABLE_COLUMNS(KORVA_SATURATION_COLUMN_ROW)};
#undef KORVA_SATURATION_COLUMN_ROW

inline constexpr std::size_t maxSaturationTableRows = KORVA_SATURATION_TABLE_MAX_ROWS;

// The rows of a table from `from` to `to` in steps of `step` (each a number
// in the caller's units), or why it has none. The companion's SaturationTable
// and korva_saturation_table_rows (so the JavaScript API) count them here.
struct SaturationTableRows {
    enum class Refusal {
        none,
        stepLeadsNowhere,  // a value not finite, a zero step, or one going away from `to`
        tooManyRows,       // more than maxSaturationTableRows
    };
    double count;  // however many, a whole number; NaN where the step leads nowhere
    Refusal refusal;
};

inline SaturationTableRows saturationTableRowsOf(double from, double to, double step) {
    const auto signOf = [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; };
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step) || step == 0 ||
        signOf(to - from) * signOf(step) < 0) {
        return {std::numeric_limits<double>::quiet_NaN(), SaturationTableRows::Refusal::stepLeadsNowhere};
    }
    // (to - from) may overflow to infinity: that many rows are too many as well.
    const double count = std::floor((to - from) / step + KORVA_SATURATION_TABLE_STEP_SLACK) + 1;
    return {count, count <= static_cast<double>(maxSaturationTableRows) ? SaturationTableRows::Refusal::none
                                                                         : SaturationTableRows::Refusal::tooManyRows};
}

}  // namespace korva
