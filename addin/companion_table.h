#pragma once

#include <array>
#include <cstddef>

#include "addin/registration_table.h"
#include "worksheet/function_list.h"
#include "companion/property_exports.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

// The companion add-in's registration table, laid out from the property list:
// per property its function <Name>Of(inputs, a, b, units), then
// PropertyOf(output, input1, value1, input2, value2, units), ReasonOf with
// the same arguments, DerivativeOf(inputs, a, b, derivative, units), and the
// two array functions, which answer a value record that is never a reference.
inline constexpr RegistrationEntry tableEnd{0, nullptr, nullptr};

// A head row, the argument rows and the closing row per function, then the
// row that ends the table.
inline constexpr int companionTableRows = static_cast<int>(std::size(propertyExports)) * 6 + 8 + 8 + 7 +
                                         arrayArgumentCount(arrayFunctions[0]) + 2 +
                                         arrayArgumentCount(arrayFunctions[1]) + 2 + 1;

inline constexpr std::array<RegistrationEntry, companionTableRows> companionTableOf() {
    std::array<RegistrationEntry, companionTableRows> rows{};
    std::size_t row = 0;
    for (const PropertyExport& f : propertyExports) {
        rows[row++] = {typeLetterRecord, f.name, infoOf(f.property).help};
        rows[row++] = {typeLetterText, KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP};
        rows[row++] = {typeLetterDouble, KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP};
        rows[row++] = {typeLetterDouble, KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP};
        rows[row++] = {typeLetterInteger, KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP};
        rows[row++] = tableEnd;
    }
    constexpr RegistrationEntry namedInputsHeads[] = {
        {typeLetterRecord, generalFunctionName, KORVA_GENERAL_FUNCTION_HELP},
        {typeLetterRecord, reasonFunctionName, KORVA_REASON_FUNCTION_HELP}};
    for (const RegistrationEntry& head : namedInputsHeads) {
        rows[row++] = head;
        rows[row++] = {typeLetterText, KORVA_OUTPUT_ARGUMENT_NAME, KORVA_OUTPUT_ARGUMENT_HELP};
        rows[row++] = {typeLetterText, KORVA_FIRST_INPUT_ARGUMENT_NAME, KORVA_FIRST_INPUT_ARGUMENT_HELP};
        rows[row++] = {typeLetterDouble, KORVA_FIRST_VALUE_ARGUMENT_NAME, KORVA_FIRST_VALUE_ARGUMENT_HELP};
        rows[row++] = {typeLetterText, KORVA_SECOND_INPUT_ARGUMENT_NAME, KORVA_SECOND_INPUT_ARGUMENT_HELP};
        rows[row++] = {typeLetterDouble, KORVA_SECOND_VALUE_ARGUMENT_NAME, KORVA_SECOND_VALUE_ARGUMENT_HELP};
        rows[row++] = {typeLetterInteger, KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP};
        rows[row++] = tableEnd;
    }
    rows[row++] = {typeLetterRecord, derivativeFunctionName, KORVA_DERIVATIVE_FUNCTION_HELP};
    rows[row++] = {typeLetterText, KORVA_PAIR_ARGUMENT_NAME, KORVA_PAIR_ARGUMENT_HELP};
    rows[row++] = {typeLetterDouble, KORVA_FIRST_ARGUMENT_NAME, KORVA_FIRST_ARGUMENT_HELP};
    rows[row++] = {typeLetterDouble, KORVA_SECOND_ARGUMENT_NAME, KORVA_SECOND_ARGUMENT_HELP};
    rows[row++] = {typeLetterText, KORVA_DERIVATIVE_ARGUMENT_NAME, KORVA_DERIVATIVE_ARGUMENT_HELP};
    rows[row++] = {typeLetterInteger, KORVA_UNITS_ARGUMENT_NAME, KORVA_UNITS_ARGUMENT_HELP};
    rows[row++] = tableEnd;
    for (const ArrayFunction& f : arrayFunctions) {
        rows[row++] = {typeLetterValue, f.name, f.help};
        for (int k = 0; k < arrayArgumentCount(f); ++k) {
            rows[row++] = {f.arguments[k].type, f.arguments[k].name, f.arguments[k].help};
        }
        rows[row++] = tableEnd;
    }
    rows[row] = tableEnd;
    return rows;
}

}  // namespace korva
