/*
 * Builds the texts the Python module shows for worksheet functions from korva.h's tables:
 * signatures, unit code ranges and full NumPy-style docstrings that end with a table of units per
 * code. stateCountOf counts a function's arguments by asking for names until one is null.
 * signatureOf, unitTable and docstringOf all rely on that count and take the last argument as the
 * unit code.
 */
#include "python/src/docstrings.h"

#include <cstddef>
#include <string>
#include <vector>

#include "python/src/text_layout.h"
#include "korva.h"

namespace korva::python {

// With 8 unit systems this gives "0-7".
std::string unitCodeRange() { return "0-" + std::to_string(korva_unit_system_count() - 1); }

std::string outsideCodesText() {
    return "any integer outside " + unitCodeRange() + " acts as " + std::to_string(korva_fallback_unit_system());
}

std::string unitSystemName(int units) {
    const char* identifier = korva_unit_system_identifier(units);
    // A null identifier becomes an empty name instead of a std::string built from null.
    return identifier == nullptr ? std::string{} : identifier;
}

int stateCountOf(int function) {
    int arguments = 0;
    while (korva_worksheet_argument_name(function, arguments) != nullptr) {
        ++arguments;
    }
    // The last argument is the unit code, so a function listed as (T, P, units) gives 2.
    return arguments - 1;
}

namespace {

std::string unitTable(int function) {
    const int states = stateCountOf(function);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{"code", "name"};
    for (int k = 0; k < states; ++k) {
        heading.emplace_back(korva_worksheet_argument_name(function, k));
    }
    heading.emplace_back("result");
    rows.push_back(heading);
    for (int code = 0; code < korva_unit_system_count(); ++code) {
        std::vector<std::string> row{std::to_string(code), unitSystemName(code)};
        for (int k = 0; k < states; ++k) {
            row.emplace_back(korva_worksheet_argument_unit(function, k, code));
        }
        const std::string result = korva_worksheet_function_unit(function, code);
        // An empty unit, such as a pure number's, is shown as (none) so that the column is never
        // blank.
        row.push_back(result.empty() ? "(none)" : result);
        rows.push_back(row);
    }
    return alignedColumns(rows);
}

}  // namespace

std::string signatureOf(int function) {
    std::string signature = std::string(korva_worksheet_function_name(function)) + "(";
    for (int k = 0; korva_worksheet_argument_name(function, k) != nullptr; ++k) {
        signature += (k > 0 ? ", " : "") + std::string(korva_worksheet_argument_name(function, k));
    }
    return signature + ")";
}

std::string docstringOf(int function) {
    const std::string help = korva_worksheet_function_help(function);
    const int states = stateCountOf(function);
    std::string doc = signatureOf(function) + "\n\n" + help + "\n\n" +
                      wrapped(korva_worksheet_function_description(function)) + "\n\nParameters\n----------\n";
    // k runs through states inclusive. The extra pass is the unit code, which gets an int type
    // line instead of array_like.
    for (int k = 0; k <= states; ++k) {
        const bool units = k == states;
        doc += std::string(korva_worksheet_argument_name(function, k)) +
               (units ? " : int or array_like of int\n" : " : array_like\n");
        doc += "    " + std::string(korva_worksheet_argument_help(function, k)) + "\n";
    }
    doc += "\nReturns\n-------\nfloat or ndarray of float64\n    " + help +
           ": a float for scalar arguments, otherwise an array of the arguments'\n"
           "    broadcast shape.\n\n"
           "Notes\n-----\n" +
           wrapped("The unit code selects the units of the arguments and of the result; " + outsideCodesText() +
                   ", and a code that is not an integer is a TypeError. Every element gets the number the "
                   "spreadsheet add-in gives for the same arguments, NaN and infinities included.") +
           "\n\n" +
           unitTable(function);
    return doc;
}

}  // namespace korva::python
