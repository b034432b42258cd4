/*
 * Recovers the core's own reason for an error value that a registered function answered, by
 * replaying the call through the core's property functions. outcomeOfCall matches the function's
 * type text and name either to the general function or to a per-property function, and computes
 * the outcome. reasonOfError gives that outcome's sentence only when its error value is the one
 * the add-in answered.
 */
#include "host/property_reason.h"

#include <optional>

#include "worksheet/outcome_errors.h"
#include "worksheet/property_functions.h"
#include "worksheet/property_list.h"

namespace korva {

namespace {

// The outcome the core gives for the call, when `function` is one of the
// property functions and the call has its shape.
std::optional<Outcome> outcomeOfCall(const RegisteredFunction& function, const ParsedCall& call) {
    if (call.arguments.size() + 1 != function.typeText.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < call.arguments.size(); ++k) {
        // Every argument must be a text exactly where the type text has the text letter; otherwise
        // the call has another shape and no outcome is given.
        if ((function.typeText[k + 1] == typeLetterText) != (call.textAt(k) != nullptr)) {
            return std::nullopt;
        }
    }
    const auto text = [&](std::size_t k) { return std::string_view(*call.textAt(k)); };
    const auto units = [&](std::size_t k) { return static_cast<UnitSystem>(call.arguments[k]); };
    if (function.typeText == "RDDBDBJ" && function.functionText == KORVA_GENERAL_FUNCTION_NAME) {
        return propertyByName(text(0), text(1), call.arguments[2], text(3), call.arguments[4], units(5))
            .outcome;
    }
    if (function.typeText != "RDBBJ") {
        return std::nullopt;
    }
    for (const PropertyInfo& info : propertyList) {
        if (function.functionText == std::string(info.name) + KORVA_PROPERTY_FUNCTION_SUFFIX) {
            return propertyOf(info.property, text(0), call.arguments[1], call.arguments[2], units(3))
                .outcome;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string reasonOfError(const RegisteredFunction& function, const ParsedCall& call,
                          std::uint16_t errorValue) {
    const std::optional<Outcome> outcome = outcomeOfCall(function, call);
    if (!outcome || errorValueOf(*outcome) != errorValue || errorValue == 0) {
        return {};
    }
    return outcomeText(*outcome);
}

}  // namespace korva
