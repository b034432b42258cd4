#include "command_line/property_reason.h"

#include <optional>

#include "companion/outcome_errors.h"
#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "properties/property_list.h"

namespace korva {

namespace {

struct CallReason {
    Outcome outcome;
    std::string text;
};

// The core's outcome and reason for the call, when `function` is one of the
// property functions and the call has its shape.
std::optional<CallReason> coreReasonOf(const RegisteredFunction& function, const ParsedCall& call) {
    if (call.arguments.size() + 1 != function.typeText.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < call.arguments.size(); ++k) {
        if ((function.typeText[k + 1] == typeLetterText) != (call.textAt(k) != nullptr)) {
            return std::nullopt;
        }
    }
    const auto text = [&](std::size_t k) { return std::string_view(*call.textAt(k)); };
    const auto units = [&](std::size_t k) { return static_cast<UnitSystem>(call.arguments[k]); };
    const std::vector<double>& a = call.arguments;
    if (function.typeText == "RDDBDBJ" && function.functionText == KORVA_GENERAL_FUNCTION_NAME) {
        return CallReason{propertyByName(text(0), text(1), a[2], text(3), a[4], units(5)).outcome,
                          reasonOfNamedCall(text(0), text(1), a[2], text(3), a[4], units(5))};
    }
    if (function.typeText == "RDBBDJ" && function.functionText == KORVA_DERIVATIVE_FUNCTION_NAME) {
        return CallReason{derivativeOf(text(0), a[1], a[2], text(3), units(4)).outcome,
                          reasonOfDerivativeCall(text(0), a[1], a[2], text(3), units(4))};
    }
    if (function.typeText != "RDBBJ") {
        return std::nullopt;
    }
    for (const PropertyInfo& info : propertyList) {
        if (function.functionText == std::string(info.name) + KORVA_PROPERTY_FUNCTION_SUFFIX) {
            return CallReason{propertyOf(info.property, text(0), a[1], a[2], units(3)).outcome,
                              reasonOfCall(info.name, text(0), a[1], a[2], units(3))};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string reasonOfError(const RegisteredFunction& function, const ParsedCall& call,
                          std::uint16_t errorValue) {
    const std::optional<CallReason> reason = coreReasonOf(function, call);
    if (!reason || errorValueOf(reason->outcome) != errorValue || errorValue == 0) {
        return {};
    }
    return reason->text;
}

}  // namespace korva
