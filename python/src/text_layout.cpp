/*
 * Lays out plain text for docstrings. wrapped breaks text at spaces into lines of at most 72
 * bytes, indented puts four spaces before each line, and alignedColumns pads each cell to its
 * column's widest entry. Column widths count UTF-8 characters, not bytes.
 */
#include "python/src/text_layout.h"

#include <algorithm>
#include <cstddef>

namespace korva::python {

namespace {

// Width in characters of UTF-8 text (the unit symbols hold °, ³ and ²).
std::size_t displayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Skips UTF-8 continuation bytes (10xxxxxx), so "°C" (three bytes) counts as 2.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    // The min keeps the subtraction from going below zero. Width 5 with text of width 3 adds 2 + 2
    // = 4 spaces.
    return text + std::string(width - std::min(width, displayWidth(text)) + 2, ' ');
}

}  // namespace

std::string wrapped(std::string_view text) {
    std::string out;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        // When no space is left, find answers npos and end becomes the rest of the text.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // A word longer than 72 bytes still goes whole onto its own line.
        if (lineLength > 0 && lineLength + 1 + word.size() > 72) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // end + 1 drops the space. The min keeps the last word within range.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

std::string indented(std::string_view text) {
    std::string out = "    ";
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            out += "    ";
        }
    }
    return out;
}

std::string alignedColumns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length, so widths grows to fit the longest row.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], displayWidth(row[c]));
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += padded(row[c], widths[c]);
        }
        // Drops the trailing padding. A line of only spaces gives npos + 1 = 0, which empties it.
        line.erase(line.find_last_not_of(' ') + 1);
        table += "    " + line + "\n";
    }
    return table;
}

}  // namespace korva::python
