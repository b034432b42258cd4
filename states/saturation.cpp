#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/near_critical.h"
#include "states/range.h"
#include "states/saturation_line.h"
#include "states/single_phase.h"
#include "states/state.h"

namespace korva {

using namespace FluidConstants;

namespace {

Saturation saturationWithout(Status status) {
    Saturation s;
    s.status = status;
    s.T = s.p = s.latentHeat = std::numeric_limits<double>::quiet_NaN();
    s.liquid = s.vapour = stateWithout(status);
    return s;
}

// Both saturated phases at the point's T, each evaluated once at its density
// from the series, and held at the point's pressure: the liquid's own is a
// small difference of large terms at low T. A Newton step on the equilibrium
// from there gains nothing: the series lie within 2 ulp of it, closer than a
// double evaluation of its equations resolves.
Saturation saturationAt(const SaturationPoint& point) {
    const TemperatureTerms tt = temperatureTermsOf(point.T);
    const double p = point.p;
    Saturation s;
    s.T = point.T;
    s.p = p;
    s.status = Status::ok;  // below Tc, inside the published range
    s.liquid = singlePhaseState(tt, point.rhoL, Phase::liquid, s.status);
    s.vapour = singlePhaseState(tt, point.rhoV, Phase::vapour, s.status);
    holdPressure(s.liquid, p);
    holdPressure(s.vapour, p);
    s.liquid.x = 0.0;
    s.vapour.x = 1.0;
    s.latentHeat = s.vapour.h - s.liquid.h;
    return s;
}

}  // namespace

CheckedSaturationPoint checkedSaturationPointOfP(double p) {
    CheckedSaturationPoint checked{Status::ok, {}};
    if (!std::isfinite(p)) {
        checked.status = Status::notFinite;
        return checked;
    }
    // The equation's own critical pressure lies a little above Pc.
    if (!(p >= Ptp && p < EquationCriticalPoint::p_kPa)) {
        checked.status = Status::outsideRange;
        return checked;
    }
    // Within an ulp or two of pc the series' T may round past the critical
    // point's double, which still has two phases.
    const double T = std::fmin(saturationTemperatureOfP(p), EquationCriticalPoint::T_K);
    // The correlation's triple-point pressure lies 3.6e-7 below the
    // equation's vapour pressure at 165 K: a few microkelvin below the range.
    if (!(T >= EngineRange::Tmin_K * (1.0 - 1e-12))) {
        checked.status = Status::outsideRange;
        return checked;
    }
    checked.point = saturationPointOfT(T);
    checked.point.p = p;
    return checked;
}

CheckedSaturationPoint checkedSaturationPointOfT(double T) {
    CheckedSaturationPoint checked{Status::ok, {}};
    if (!std::isfinite(T)) {
        checked.status = Status::notFinite;
    } else if (!(T >= EngineRange::Tmin_K && belowCriticalPoint(T) > 0.0)) {
        checked.status = Status::outsideRange;
    } else {
        checked.point = saturationPointOfT(T);
    }
    return checked;
}

Saturation saturationOfP(double p) {
    const CheckedSaturationPoint checked = checkedSaturationPointOfP(p);
    return checked.status == Status::ok ? saturationAt(checked.point)
                                        : saturationWithout(checked.status);
}

Saturation saturationOfT(double T) {
    const CheckedSaturationPoint checked = checkedSaturationPointOfT(T);
    return checked.status == Status::ok ? saturationAt(checked.point)
                                        : saturationWithout(checked.status);
}

}  // namespace korva
