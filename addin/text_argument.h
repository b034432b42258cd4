#pragma once

#include <string_view>

#include "addin/spreadsheet_abi.h"

namespace korva {

// The bytes a text argument carries: as many as its count byte says, never
// more; none when the host passed no text at all.
inline std::string_view textOfArgument(HostText text) {
    if (text == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

}  // namespace korva
