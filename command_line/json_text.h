#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace korva {

// A text as a JSON string: the bytes as they are (UTF-8 passes through), but
// for the quote, the backslash and the control characters, which are escaped.
// What korva-host writes for the tests and the Office metadata writer for the
// add-in.
inline std::string jsonText(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

}  // namespace korva
