#pragma once

#include "companion/array_functions.h"

// The Office add-in's two functions that answer a whole range (a spilled
// array): a state's every property, and a saturation table. They are the
// companion add-in's array functions, with the same names, arguments and
// layout (companion/array_functions.h); only the optional mark of an
// argument is the Office add-in's own.
namespace korva {

inline constexpr const auto& spillFunctions = arrayFunctions;

}  // namespace korva
