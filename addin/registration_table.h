#pragma once

#include <array>
#include <span>

#include "worksheet/function_table.h"
#include "addin/spreadsheet_abi.h"

namespace korva {

// One row of the registration table. A head row (type 'R') names a function
// and gives its help; argument rows follow in call order ('B' double, 'J'
// 32-bit integer, 'D' text); a row with type code 0 ends the function, and one more
// empty row where a head row would stand ends the table.
struct RegistrationEntry {
    char type;
    const char* name;
    const char* help;
};

// A head row, a row per state value, the units row and the closing row per
// function, then the row that ends the table.
inline constexpr int registrationTableRows = [] {
    int rows = 1;
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        rows += f.stateCount + 3;
    }
    return rows;
}();

// The table as the host layer walks it, laid out from the function table.
inline constexpr std::array<RegistrationEntry, registrationTableRows> registrationTableOf() {
    std::array<RegistrationEntry, registrationTableRows> rows{};
    std::size_t row = 0;
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        rows[row++] = {typeLetterRecord, f.name, f.help};
        for (int k = 0; k < f.stateCount; ++k) {
            rows[row++] = {typeLetterDouble, f.states[k].name, f.states[k].help};
        }
        rows[row++] = {typeLetterInteger, korva::unitsArgumentName, korva::unitsArgumentHelp};
        rows[row++] = {0, nullptr, nullptr};
    }
    rows[row] = {0, nullptr, nullptr};
    return rows;
}

// What sets one add-in apart, defined in its own file: the table it
// registers (KORVA64 and KORVA32: the worksheet functions, in registration_table.cpp;
// KORVAX64 and KORVAX32: the property functions, in companion_table.cpp) and
// its title, which is also the category of its functions. Everything else of
// an add-in is the same source.
extern const std::span<const RegistrationEntry> RegistrationTable;

// Length-prefixed title: the count, then that many characters, then a zero.
extern const char AddInTitle[];

}  // namespace korva
