/*
 * Builds the property ufuncs' names, signatures and docstrings from korva.h's lookup functions, so
 * every text follows the engine's lists. propertyUfuncName feeds propertySignatureOf, which opens
 * propertyDocstringOf. The docstring then adds a summary, the wrapped description, NumPy-style
 * Parameters, Returns and Notes sections, and a table of units per unit system laid out by
 * alignedColumns. Inputs are named by the single characters of the pair's code, indexed 0 and 1.
 */
#include "python/src/property_docstrings.h"

#include <string>
#include <vector>

#include "korva.h"
#include "python/src/docstrings.h"
#include "python/src/text_layout.h"

namespace korva::python {

namespace {

// The pair's input 0 (a) or 1 (b) by its letter: "P".
std::string letterOf(int pair, int input) { return {korva_input_pair_name(pair)[input]}; }

// An empty symbol would leave a blank cell in the unit table, so it is written as "(none)".
std::string orNone(const std::string& symbol) { return symbol.empty() ? "(none)" : symbol; }

// One header row, then one row per unit-system code from 0 to korva_unit_system_count() - 1. Each
// row holds the symbols of the first input, the second input and the result. For the pair "PH" the
// header reads code, name, P, H, result.
std::string unitTable(int property, int pair) {
    std::vector<std::vector<std::string>> rows{{"code", "name", letterOf(pair, 0), letterOf(pair, 1), "result"}};
    for (int code = 0; code < korva_unit_system_count(); ++code) {
        rows.push_back({std::to_string(code), unitSystemName(code), orNone(korva_input_pair_unit(pair, 0, code)),
                        orNone(korva_input_pair_unit(pair, 1, code)), orNone(korva_property_unit(property, code))});
    }
    return alignedColumns(rows);
}

// CpOf("PH", P, H, units): how the spreadsheet and korva.CpOf call it.
std::string textCodeCall(int property, int pair) {
    // The name is built from the property name, the suffix text, the quoted pair code, the two
    // letters and the units argument's name.
    return std::string(korva_property_name(property)) + korva_function_text(KORVA_TEXT_PROPERTY_FUNCTION_SUFFIX) +
           "(\"" + korva_input_pair_name(pair) + "\", " + letterOf(pair, 0) + ", " + letterOf(pair, 1) + ", " +
           korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME) + ")";
}

}  // namespace

std::string propertyUfuncName(int property, int pair) {
    return std::string(korva_property_name(property)) + "_" + korva_input_pair_name(pair);
}

std::string propertySignatureOf(int property, int pair) {
    return propertyUfuncName(property, pair) + "(" + letterOf(pair, 0) + ", " + letterOf(pair, 1) + ", " +
           korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME) + ")";
}

std::string propertyDocstringOf(int property, int pair) {
    const std::string help = korva_property_help(property);
    const std::string units = korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME);
    // The signature comes first. Next is a one-line summary, "<help> from <first input's help> and
    // <second input's help>", then the wrapped description.
    std::string doc = propertySignatureOf(property, pair) + "\n\n" + help + " from " +
                      korva_input_pair_help(pair, 0) + " and " + korva_input_pair_help(pair, 1) + "\n\n" +
                      wrapped(korva_property_description(property)) + "\n\nParameters\n----------\n";
    // A pair has exactly two inputs, 0 and 1, the same indices letterOf reads.
    for (int input = 0; input < 2; ++input) {
        doc += letterOf(pair, input) + " : array_like\n    " + korva_input_pair_help(pair, input) + "\n";
    }
    doc += units + " : int or array_like of int\n    " + korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_HELP) + "\n";
    // The property's help is reused in Returns to name both the result and what its absence gives
    // as NaN.
    doc += "\nReturns\n-------\nfloat or ndarray of float64\n" +
           indented(wrapped(help +
                            ": a float for scalar arguments, otherwise an array of the "
                            "arguments' broadcast shape; NaN where no state has these inputs or "
                            "the state has no " +
                            help + "."));
    // The Notes give the spreadsheet call twice and then the korva.why call with the same
    // arguments and the quoted property name. The unit table follows after a blank line, outside
    // wrapped, so its columns stay aligned.
    doc += "\n\nNotes\n-----\n" +
           wrapped("The number the spreadsheet function " + textCodeCall(property, pair) + " gives, as korva." +
                   textCodeCall(property, pair) + " does. korva.why(\"" + korva_input_pair_name(pair) + "\", " +
                   letterOf(pair, 0) + ", " + letterOf(pair, 1) + ", " + units + ", \"" +
                   korva_property_name(property) +
                   "\") says why an element is NaN. The unit code selects the units of the "
                   "arguments and of the result; " +
                   outsideCodesText() + ", and a code that is not an integer is a TypeError.") +
           "\n\n" + unitTable(property, pair);
    return doc;
}

}  // namespace korva::python
