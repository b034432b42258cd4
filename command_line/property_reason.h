#pragma once

#include <cstdint>
#include <string>

#include "command_line/call_parser.h"
#include "command_line/spreadsheet_host.h"

namespace korva {

// Why a call of a property function (the companion add-in's <Name>Of and
// PropertyOf) answered `errorValue`: the core evaluated again for the same
// arguments, and the sentence naming the cause (properties/outcome_reasons.h).
// Empty for any other function,
// or when the core's outcome would not give that error value.
std::string reasonOfError(const RegisteredFunction& function, const ParsedCall& call,
                          std::uint16_t errorValue);

}  // namespace korva
