#pragma once

#include <string>
#include <string_view>

#include "units/unit_systems.h"

namespace korva {

// What ReasonOf answers for PropertyOf's arguments: nothing where PropertyOf
// answers a plain number, so a cell of reasons stays blank beside good
// results and =ReasonOf(...)="" tests for one; the caution where the number
// is the equation's beyond its published range; else the sentence saying
// which input or limit is at fault, in the caller's units.
std::string reasonOfPropertyOf(std::string_view output, std::string_view input1, double value1,
                               std::string_view input2, double value2, Units units);

}  // namespace korva
