#include "python/src/property_docstrings.h"

#include <string>
#include <vector>

#include "python/src/text_layout.h"
#include "python/src/docstrings.h"
#include "worksheet/function_table.h"
#include "units/unit_systems.h"

namespace korva::python {

namespace {

std::string letterOf(const InputInfo& input) { return {input.letter}; }

std::string symbolOrNone(Quantity quantity, UnitSystem code) {
    const std::string symbol = unitSymbolOf(quantity, code);
    return symbol.empty() ? "(none)" : symbol;
}

std::string unitTable(const PropertyInfo& property, const InputPairInfo& pair) {
    std::vector<std::vector<std::string>> rows{
        {"code", "name", letterOf(pair.first), letterOf(pair.second), "result"}};
    for (UnitSystem code = 0; code < unitSystemCount; ++code) {
        rows.push_back(
            {std::to_string(code), unitSystemName(code), symbolOrNone(pair.first.quantity, code),
             symbolOrNone(pair.second.quantity, code), symbolOrNone(property.quantity, code)});
    }
    return alignedColumns(rows);
}

// CpOf("PH", P, H, units): how the spreadsheet and korva.CpOf call it.
std::string textCodeCall(const PropertyInfo& property, const InputPairInfo& pair) {
    return std::string(property.name) + KORVA_PROPERTY_FUNCTION_SUFFIX + "(\"" + pair.code +
           "\", " + letterOf(pair.first) + ", " + letterOf(pair.second) + ", " + unitsArgumentName +
           ")";
}

}  // namespace

std::string propertyUfuncName(Property property, InputPair pair) {
    return std::string(infoOf(property).name) + "_" + infoOf(pair).code;
}

std::string propertySignatureOf(Property property, InputPair pair) {
    const InputPairInfo& p = infoOf(pair);
    return propertyUfuncName(property, pair) + "(" + letterOf(p.first) + ", " + letterOf(p.second) +
           ", " + unitsArgumentName + ")";
}

std::string propertyDocstringOf(Property property, InputPair pair) {
    const PropertyInfo& info = infoOf(property);
    const InputPairInfo& p = infoOf(pair);
    std::string doc = propertySignatureOf(property, pair) + "\n\n" + info.help + " from " +
                      p.first.help + " and " + p.second.help + "\n\n" + wrapped(info.description) +
                      "\n\nParameters\n----------\n";
    for (const InputInfo& input : {p.first, p.second}) {
        doc += letterOf(input) + " : array_like\n    " + input.help + "\n";
    }
    doc += std::string(unitsArgumentName) + " : int or array_like of int\n    " +
           unitsArgumentHelp + "\n";
    doc += "\nReturns\n-------\nfloat or ndarray of float64\n" +
           indented(wrapped(std::string(info.help) +
                            ": a float for scalar arguments, otherwise an array of the "
                            "arguments' broadcast shape; NaN where no state has these inputs or "
                            "the state has no " +
                            info.help + "."));
    doc += "\n\nNotes\n-----\n" +
           wrapped("The number the spreadsheet function " + textCodeCall(info, p) +
                   " gives, as korva." + textCodeCall(info, p) + " does. korva.why(\"" + p.code +
                   "\", " + letterOf(p.first) + ", " + letterOf(p.second) + ", " +
                   unitsArgumentName + ", \"" + info.name +
                   "\") says why an element is NaN. The unit code selects the units of the "
                   "arguments and of the result; any integer outside 0-7 acts as 7, and a code "
                   "that is not an integer is a TypeError.") +
           "\n\n" + unitTable(info, p);
    return doc;
}

}  // namespace korva::python
