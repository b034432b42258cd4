/*
 * Answers ReasonOf by making the same named call PropertyOf makes, and asks for a sentence only
 * when that call's outcome is not ok.
 */
#include "properties/reason_function.h"

#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"

namespace korva {

std::string reasonOfPropertyOf(std::string_view output, std::string_view input1, double value1,
                               std::string_view input2, double value2, Units units) {
    // Only ok gives the empty text; every other outcome goes to reasonOfNamedCall with the same
    // arguments.
    if (propertyByName(output, input1, value1, input2, value2, units).outcome == Outcome::ok) {
        return {};
    }
    return reasonOfNamedCall(output, input1, value1, input2, value2, units);
}

}  // namespace korva
