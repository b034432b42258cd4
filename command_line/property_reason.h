#pragma once

#include <string>

#include "command_line/call_parser.h"

namespace korva {

// Why a call of a property function (the companion add-in's <Name>Of,
// PropertyOf and DerivativeOf) answered an error value: the property core's
// sentence for the same call (properties/outcome_reasons.h), the one every
// host shows. The function is known by its name from the property list, its
// arguments by where the call wrote texts. Empty for any other call.
std::string reasonOfError(const ParsedCall& call);

}  // namespace korva
