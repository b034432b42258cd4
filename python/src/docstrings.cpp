#include "python/src/docstrings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "python/src/text_layout.h"
#include "korva.h"
#include "units/unit_systems.h"

namespace korva::python {

// The unit system's name as Python spells it, from the C library's
// ("°C, bar, m³/kg, kJ/kg" is DEGC_BAR_KJ): the units of temperature, of
// pressure and of energy (the enthalpy's numerator; it also fixes the
// volume's), in capitals, ° as DEG and ² as 2.
std::string unitSystemName(int units) {
    std::string name;
    std::string_view rest = korva_unit_system_name(units);
    for (int part = 0; part < 4; ++part) {
        const std::size_t comma = rest.find(", ");
        std::string_view unit = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
        if (part == 2) {
            continue;
        }
        if (part == 3) {
            unit = unit.substr(0, unit.find('/'));
            name += '_';
        } else if (part == 1) {
            name += '_';
        }
        for (std::size_t k = 0; k < unit.size(); ++k) {
            if (unit.substr(k, 2) == "°") {
                name += "DEG";
            } else if (unit.substr(k, 2) == "²") {
                name += '2';
            }
            const char c = unit[k];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
        }
    }
    return name;
}


namespace {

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
    return alignedColumns(rows);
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
