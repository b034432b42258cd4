/*
 * Exports unit conversion for one input, chosen by index: each export looks the index up in
 * inputList and passes the value to the matching conversion, answering a quiet NaN when the index
 * is out of range.
 */
#include <cstddef>
#include <limits>

#include "webassembly/module_exports.h"
#include "properties/property_functions.h"

using namespace korva;

namespace {

// The sign check comes before the cast, so a negative index such as -1 is rejected instead of
// wrapping to a huge size_t.
const InputInfo* inputAt(int input) {
    return input >= 0 && static_cast<std::size_t>(input) < inputList.size()
               ? &inputList[static_cast<std::size_t>(input)]
               : nullptr;
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double korva_input_to_internal(int input, double x, std::int32_t units) {
    const InputInfo* info = inputAt(input);
    return info != nullptr ? inputToInternal(*info, x, units) : notANumber;
}

double korva_input_in_units(int input, double internal, std::int32_t units) {
    const InputInfo* info = inputAt(input);
    return info != nullptr ? inputInUnits(*info, internal, units) : notANumber;
}
