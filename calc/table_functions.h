#pragma once

#include <string_view>

#include "worksheet/function_table.h"

namespace korva {

// The function of that name in the function table, ASCII letters compared
// without case as Calc compares function names; nullptr when there is none.
const korva::WorksheetFunction* findFunctionIgnoringCase(std::string_view name);

}  // namespace korva
