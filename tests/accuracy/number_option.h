#pragma once

#include <cstdlib>

namespace korva {

// A command-line option's number: the whole text, or false (so "3x" and ""
// are refused rather than read as 3 and 0).
inline bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace korva
