#pragma once

#include <cstdint>

#include "properties/outcomes.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

// The host's error value for an outcome that comes without a number: #VALUE!
// when the call itself is wrong (an unknown name or code, an input that is
// no finite number), #NUM! when the fluid has no such number. 0 for the
// outcomes that come with one.
constexpr std::uint16_t errorValueOf(Outcome outcome) {
    const OutcomeInfo* info = outcomeInfoOf(static_cast<int>(outcome));
    if (info == nullptr) {
        return xlerrValue;
    }
    switch (info->error) {
        case OutcomeError::None: return 0;
        case OutcomeError::Value: return xlerrValue;
        case OutcomeError::Num: return xlerrNum;
    }
    return xlerrValue;
}

}  // namespace korva
