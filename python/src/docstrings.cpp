#include "python/src/docstrings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "python/src/unit_system_names.h"
#include "worksheet/unit_systems.h"

namespace korva::python {

namespace {

// Width in characters of UTF-8 text (the unit symbols hold °, ³ and ²).
std::size_t displayWidth(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width - std::min(width, displayWidth(text)) + 2, ' ');
}

std::string unitTable(const WorksheetFunction& f) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{"code", "name"};
    for (int k = 0; k < f.stateCount; ++k) {
        heading.emplace_back(f.argumentName(k));
    }
    heading.emplace_back("result");
    rows.push_back(heading);
    for (UnitSystem code = 0; code < unitSystemCount; ++code) {
        std::vector<std::string> row{std::to_string(code), unitSystemName(code)};
        for (int k = 0; k < f.stateCount; ++k) {
            row.emplace_back(unitSymbolOf(f.states[static_cast<std::size_t>(k)].quantity, code));
        }
        const std::string result = unitSymbolOf(f.result, code);
        row.push_back(result.empty() ? "(none)" : result);
        rows.push_back(row);
    }
    std::vector<std::size_t> widths(heading.size(), 0);
    for (const auto& row : rows) {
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
        line.erase(line.find_last_not_of(' ') + 1);
        table += "    " + line + "\n";
    }
    return table;
}

// A sentence broken into lines of at most 72 characters.
std::string wrapped(std::string_view text) {
    std::string out;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        if (lineLength > 0 && lineLength + 1 + word.size() > 72) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

}  // namespace

std::string signatureOf(const WorksheetFunction& f) {
    std::string signature = std::string(f.name) + "(";
    for (int k = 0; k < f.argumentCount(); ++k) {
        signature += (k > 0 ? ", " : "") + std::string(f.argumentName(k));
    }
    return signature + ")";
}

std::string docstringOf(const WorksheetFunction& f) {
    std::string doc = signatureOf(f) + "\n\n" + f.help + "\n\n" + wrapped(f.description) +
                      "\n\nParameters\n----------\n";
    for (int k = 0; k < f.argumentCount(); ++k) {
        const bool units = k == f.stateCount;
        doc += std::string(f.argumentName(k)) +
               (units ? " : int or array_like of int\n" : " : array_like\n");
        doc += "    " + std::string(f.argumentHelp(k)) + "\n";
    }
    doc += "\nReturns\n-------\nfloat or ndarray of float64\n    " + std::string(f.help) +
           ": a float for scalar arguments, otherwise an array of the arguments'\n"
           "    broadcast shape.\n\n"
           "Notes\n-----\n"
           "The unit code selects the units of the arguments and of the result; any\n"
           "integer outside 0-7 acts as 7, and a code that is not an integer is a\n"
           "TypeError. Every element gets the number the spreadsheet add-in gives\n"
           "for the same arguments, NaN and infinities included.\n\n" +
           unitTable(f);
    return doc;
}

}  // namespace korva::python
