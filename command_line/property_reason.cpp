/*
 * Finds the property core's reason sentence for a call of the companion's property functions: the
 * call's name picks the function, takesTextsAt checks the argument count and where the texts are,
 * and the numbers go to the matching reason builder with the unit code cast to UnitSystem.
 */
#include "command_line/property_reason.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "properties/outcome_reasons.h"
#include "properties/list_types.h"
#include "properties/property_list.h"

namespace korva {

namespace {

// Whether the call's arguments are texts exactly at `textPositions`, and as
// many as `count`.
bool takesTextsAt(const ParsedCall& call, std::size_t count, std::initializer_list<std::size_t> textPositions) {
    // A wrong count fails first; after that, each argument must be a text exactly when its
    // position is listed.
    if (call.arguments.size() != count) {
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        bool text = false;
        for (const std::size_t position : textPositions) {
            text = text || position == k;
        }
        if (text != (call.textAt(k) != nullptr)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string reasonOfError(const ParsedCall& call) {
    // Used only after takesTextsAt has confirmed a text at k, so textAt is never null there.
    const auto text = [&](std::size_t k) { return std::string_view(*call.textAt(k)); };
    const std::vector<double>& a = call.arguments;
    // The add-in took the unit code as a 32-bit whole number, so it is one.
    const auto units = [&](std::size_t k) { return static_cast<UnitSystem>(static_cast<std::int32_t>(a[k])); };
    std::string reason;
    if (call.name == KORVA_GENERAL_FUNCTION_NAME && takesTextsAt(call, 6, {0, 1, 3})) {
        reason = reasonOfNamedCall(text(0), text(1), a[2], text(3), a[4], units(5));
    } else if (call.name == KORVA_DERIVATIVE_FUNCTION_NAME && takesTextsAt(call, 5, {0, 3})) {
        reason = reasonOfDerivativeCall(text(0), a[1], a[2], text(3), units(4));
    } else if (const std::string_view suffix = KORVA_PROPERTY_FUNCTION_SUFFIX;
               call.name.ends_with(suffix) && takesTextsAt(call, 4, {0})) {
        // The output name is the call name minus the suffix, compared exactly, case included, with
        // each listed property's name.
        const std::string_view output = std::string_view(call.name).substr(0, call.name.size() - suffix.size());
        for (const PropertyInfo& info : propertyList) {
            if (output == info.name) {
                reason = reasonOfCall(output, text(0), a[1], a[2], units(3));
            }
        }
    }
    return reason;
}

}  // namespace korva
