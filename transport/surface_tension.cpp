#include "transport/surface_tension.h"

#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "transport/transport_coefficients.h"

namespace korva {

double surfaceTensionOfT(double T) {
    using namespace SurfaceTensionCoefficients;
    using FluidConstants::Tc;
    if (!std::isfinite(T) || T < FluidConstants::Ttp) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (T >= Tc) {
        return 0.0;
    }
    return sigma0 * std::pow(1.0 - T / Tc, n);
}

}  // namespace korva
