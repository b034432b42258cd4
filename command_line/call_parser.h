#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/spreadsheet_abi.h"

namespace korva {

// Calls written as in a cell, "HofTP(25, 10, 1)" or "=CpOf("PH", 10, 250, 1)":
// a function name, then arguments in parentheses separated by commas, each a
// number, TRUE or FALSE (1 and 0, as a spreadsheet passes them to a number
// argument) or a text in double quotes (a quote inside written twice). Pure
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
// trimmed. A UTF-8 byte-order mark at the start (what many Windows editors and
// spreadsheets' "CSV UTF-8" write) is no part of the first call.
std::vector<CallLine> callLinesOf(std::string_view fileText);

// The longest line a call file may have: far beyond any call (at most
// maxCallArguments arguments, a text of at most 255 bytes each) with its
// comment, and small enough that a file that is no call file (a device, a
// binary) is refused at its first long line instead of read into memory whole.
inline constexpr std::size_t maxCallLineLength = 64 * 1024;

struct CallFile {
    std::vector<CallLine> lines;
    // What was wrong, when not empty: a line longer than maxCallLineLength.
    std::string error;
};

// The calls of a file read from a stream, as callLinesOf reads them, a line
// at a time: it stops at the first line longer than maxCallLineLength.
CallFile callLinesFrom(std::istream& in);

}  // namespace korva
