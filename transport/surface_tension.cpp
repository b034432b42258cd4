#include "transport/surface_tension.h"

#include <cmath>
#include <limits>

#include "elementary/elementary.h"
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
    // Tc - T is exact above Tc/2, where 1 - T/Tc would carry the rounding of
    // T/Tc, magnified nearly a thousandfold within 0.5 K of Tc.
    return sigma0 * elementary::pow((Tc - T) / Tc, n);
}

}  // namespace korva
