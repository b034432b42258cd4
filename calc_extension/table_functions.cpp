/*
 * Looks up a Calc function in calcFunctions by name, comparing ASCII letters without case; the
 * first match in table order wins.
 */
#include "calc_extension/table_functions.h"

#include <algorithm>

namespace korva {

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The two-range std::equal is false when the lengths differ, so "AbC" matches "abc" but not "ab".
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

const CalcFunction* findFunctionIgnoringCase(std::string_view name) {
    for (const CalcFunction& f : calcFunctions) {
        if (equalIgnoringCase(f.name, name)) {
            return &f;
        }
    }
    return nullptr;
}

}  // namespace korva
