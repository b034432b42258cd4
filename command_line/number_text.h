#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "addin/spreadsheet_abi.h"

namespace korva {

// A double with 17 significant digits: enough to give back the same double.
inline std::string numberText(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// An error value as the spreadsheet shows it in a cell.
inline std::string errorValueText(std::uint16_t error) {
    switch (error) {
        case xlerrValue: return "#VALUE!";
        case xlerrNum: return "#NUM!";
        default: return "#ERROR(" + std::to_string(error) + ")";
    }
}

}  // namespace korva
