#pragma once

// Property tables for the CFD tools that take properties as piecewise-linear
// profiles: against temperature at one pressure, and on a (T, p) grid. The
// header states the largest relative error of linear (bilinear) interpolation
// at the midpoints of the intervals (cells) against the engine there; the
// saturation line is never interpolated across: at one pressure the table
// holds the saturated liquid and the saturated vapour as two rows at the
// same temperature, and a grid marks each cell the line passes through.

#include <string>
#include <variant>

#include "cfd/fluid_fit.h"

namespace korva::cfd {

struct TableRequest {
    double p_Pa = 0, pHigh_Pa = 0;  // one pressure, or a grid's range (pHigh > p)
    int pCount = 1;
    double lower_K = 0, upper_K = 0;
    int count = 31;  // temperatures, both ends included
};

// The CSV text, or why there is none.
std::variant<std::string, Refusal> temperatureTable(const TableRequest& request, const std::string& command);
std::variant<std::string, Refusal> gridTable(const TableRequest& request, const std::string& command);

}  // namespace korva::cfd
