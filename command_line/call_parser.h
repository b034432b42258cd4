#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/spreadsheet_abi.h"

namespace korva {

// Calls written as in a cell, "HofTP(25, 10, 1)" or "=CpOf("PH", 10, 250, 1)":
// a function name, then arguments in parentheses separated by commas, each a
// number or a text in double quotes (a quote inside written twice). Pure
// text handling: no host, no add-in.

struct ParsedCall {
    std::string name;
    // Every argument in call order; a text argument stands here as 0.
    std::vector<double> arguments;
    // The text arguments by position (nothing where a number was written);
    // empty when the call has none.
    std::vector<std::optional<std::string>> texts{};

    // Argument k's text, or nullptr when it was written as a number.
    [[nodiscard]] const std::string* textAt(std::size_t k) const {
        return k < texts.size() && texts[k] ? &*texts[k] : nullptr;
    }
};

struct CallParse {
    bool ok = false;
    ParsedCall call;
    // What was wrong, when not ok.
    std::string error;
    // When an argument written bare is not a number: its index and its
    // text, for a caller that knows whether a quoted text was meant.
    std::optional<std::size_t> notNumberAt{};
    std::string notNumberText{};
};

// More arguments than any register call can describe.
inline constexpr std::size_t maxCallArguments = static_cast<std::size_t>(maxHostArguments);

CallParse parseCall(std::string_view text);

// A text the user gave, as a message echoes it: at most a line's worth, with
// its length when cut.
std::string shownText(std::string_view text);

// What an argument written without double quotes would be as a cell's text:
// single or typographic quotes around it dropped (the habit of a shell or a
// word processor), a double quote inside written twice, in double quotes.
std::string cellTextOf(std::string_view bare);

struct CallLine {
    int lineNumber = 0;
    std::string text;
};

// The calls of a file: one a line, "#" outside double quotes starts a
// comment to the end of the line, blank lines are skipped. Texts come back
// trimmed.
std::vector<CallLine> callLinesOf(std::string_view fileText);

}  // namespace korva
