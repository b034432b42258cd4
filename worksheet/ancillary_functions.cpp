#include "fluid/ancillaries.h"
#include "worksheet/core_functions.h"
#include "worksheet/saturation_clamp.h"
#include "units/unit_conversions.h"

namespace korva {

// Saturation answers straight from the ancillary equations, without the
// equation of state.
double Psat(double Ts, UnitSystem units) { return presInUnits(psatOfT(tempToK(Ts, units)), units); }

double Tsat(double Ps, UnitSystem units) { return tempInUnits(tsatOfP(presToKPa(Ps, units)), units); }

double Vf(double Ts, UnitSystem units) {
    return volumeOfDensity(dLiqOfT(clampToSaturationLine(tempToK(Ts, units))), units);
}

double Vg(double Ts, UnitSystem units) {
    return volumeOfDensity(dVapOfT(clampToSaturationLine(tempToK(Ts, units))), units);
}

}  // namespace korva
