#include "states/vapour_pressure.h"

#include <algorithm>
#include <cmath>

#include "elementary/elementary.h"
#include "states/saturation_correlations.h"
#include "states/vapour_pressure_table.h"

namespace korva {

using namespace VapourPressureTable;

// Cubic through the four nodes around T (Lagrange): the ratio is smooth, an
// oscillation of 2e-4 over some 100 K.
double vapourPressureEstimate(double T) {
    const double position = T - Tfirst_K;
    const int i = std::clamp(static_cast<int>(std::floor(position)) - 1, 0, nodes - 4);
    const double u = position - i;  // from node i, in kelvin
    const double* y = &logRatio[i];
    const double a = u - 1.0, b = u - 2.0, c = u - 3.0;
    const double ratio = -y[0] * (a * b * c) / 6.0 + y[1] * (u * b * c) / 2.0 -
                         y[2] * (u * a * c) / 2.0 + y[3] * (u * a * b) / 6.0;
    return engine::psatOfT(T) * elementary::exp(ratio);
}

}  // namespace korva
