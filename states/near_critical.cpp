#include "states/near_critical.h"

#include <array>
#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/chebyshev_series.h"
#include "states/critical_coexistence.h"
#include "states/critical_point.h"

namespace korva {

namespace {

using namespace CriticalCoexistence;

constexpr double criticalRho = EquationCriticalPoint::rho_kgPerM3 / FluidConstants::Mw;

// A series of the header at d.
double seriesOf(const std::array<double, terms>& c, double d) {
    return chebyshevSeries(c.data(), terms, 2.0 * d / span_K - 1.0);
}

}  // namespace

double belowCriticalPoint(double T) { return (EquationCriticalPoint::T_K - T) + TLow_K; }

bool coexistingDensities(double T, double& rhoL, double& rhoV) {
    const double d = belowCriticalPoint(T);
    if (!(d > 0.0 && d <= span_K)) {
        return false;
    }
    const double centre = criticalRho + d * seriesOf(middle, d);
    const double half = 0.5 * std::sqrt(d * seriesOf(widthSquared, d));
    rhoL = centre + half;
    rhoV = centre - half;
    return true;
}

double nearCriticalSaturationTemperature(double p) {
    const double drop = EquationCriticalPoint::p_kPa - p;
    if (!(drop > 0.0 && drop <= span_K * seriesOf(pressureDrop, span_K))) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // P varies by 0.2 % over the span: d = drop / P(d) contracts by that
    // ratio each step.
    double d = drop / 35.5;
    for (int i = 0; i < 20; ++i) {
        const double next = drop / seriesOf(pressureDrop, d);
        if (next == d) {
            break;
        }
        d = next;
    }
    return EquationCriticalPoint::T_K - (d - TLow_K);
}

bool insideNearCriticalDome(double T, double rho) {
    double rhoL, rhoV;
    return coexistingDensities(T, rhoL, rhoV) && rho < rhoL && rho > rhoV;
}

}  // namespace korva
