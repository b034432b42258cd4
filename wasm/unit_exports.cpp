/*
 * Converts one input's value between the caller's unit system and the property functions' internal
 * units, and answers the engine's limits by a fixed index. Each conversion finds the input in
 * inputList by its place and picks the conversion from that input's quantity. An index outside the
 * list answers NaN instead of reading past the list.
 */
#include <cstddef>
#include <limits>

#include "fluid/constants.h"
#include "states/range.h"
#include "wasm/module_exports.h"
#include "worksheet/property_functions.h"
#include "worksheet/unit_conversions.h"

using namespace korva;

namespace {

// Answers nullptr for a negative index or one at or past the list's end. The sign test comes
// first, so the cast to size_t never turns a negative index into a huge one.
const InputInfo* inputAt(int input) {
    return input >= 0 && static_cast<std::size_t>(input) < inputList.size()
               ? &inputList[static_cast<std::size_t>(input)]
               : nullptr;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The property functions take a volume as specific volume (m3/kg) and a
// fraction as it is; every other input as its quantity's conversion.
double korva_input_to_internal(int input, double x, std::int32_t units) {
    const InputInfo* info = inputAt(input);
    if (info == nullptr) {
        return notANumber;
    }
    switch (info->quantity) {
        case Quantity::Volume: return specificVolumeToM3kg(x, units);
        case Quantity::Fraction: return x;
        default: return toInternal(info->quantity, x, units);
    }
}

// This is the reverse direction of korva_input_to_internal, with the same switch on the input's
// quantity, so each kind of input leaves by the route it came in.
double korva_input_in_units(int input, double internal, std::int32_t units) {
    const InputInfo* info = inputAt(input);
    if (info == nullptr) {
        return notANumber;
    }
    switch (info->quantity) {
        case Quantity::Volume: return specificVolumeInUnits(internal, units);
        case Quantity::Fraction: return internal;
        default: return inUnits(info->quantity, internal, units);
    }
}

// Indexes 0-2 are the temperature limits in K, 3-4 the pressure limits in kPa, and 5 the density
// limit in kg/m3. Any other index answers NaN.
double korva_engine_limit(int limit) {
    switch (limit) {
        case 0: return EngineRange::Tmin_K;
        case 1: return EngineRange::TmaxPublished_K;
        case 2: return EngineRange::Tmax_K;
        case 3: return EngineRange::pmin_kPa;
        case 4: return EngineRange::pmax_kPa;
        // mol/dm3 times g/mol is kg/m3.
        case 5: return EngineRange::rhoMaxPublished_molPerDm3 * FluidConstants::Mw;
        default: return notANumber;
    }
}
