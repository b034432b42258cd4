#include "states/near_critical.h"

#include <array>
#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/critical_coexistence.h"
#include "states/critical_point.h"

namespace korva {

namespace {

using namespace CriticalCoexistence;

constexpr double criticalRho = EquationCriticalPoint::rho_kgPerM3 / FluidConstants::Mw;

double polynomialOf(const std::array<double, terms>& c, double d) {
    double sum = c[terms - 1];
    for (int i = terms - 2; i >= 0; --i) {
        sum = sum * d + c[i];
    }
    return sum;
}

}  // namespace

double belowCriticalPoint(double T) { return (EquationCriticalPoint::T_K - T) + TLow_K; }

bool coexistingDensities(double T, double& rhoL, double& rhoV) {
    const double d = belowCriticalPoint(T);
    if (!(d > 0.0 && d <= span_K)) {
        return false;
    }
    const double centre = criticalRho + d * polynomialOf(middle, d);
    const double half = 0.5 * std::sqrt(d * polynomialOf(widthSquared, d));
    rhoL = centre + half;
    rhoV = centre - half;
    return true;
}

double nearCriticalSaturationTemperature(double p) {
    const double drop = EquationCriticalPoint::p_kPa - p;
    if (!(drop > 0.0 && drop <= span_K * polynomialOf(pressureDrop, span_K))) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // d P(d) rises steadily from 0 (its slope is near 35.5 kPa/K): Newton's
    // steps from the straight line settle in a few.
    double d = drop / pressureDrop[0];
    for (int i = 0; i < 8; ++i) {
        const double f = d * polynomialOf(pressureDrop, d) - drop;
        double slope = 0.0;
        for (int k = terms - 1; k >= 0; --k) {
            slope = slope * d + (k + 1) * pressureDrop[k];
        }
        const double step = f / slope;
        d -= step;
        if (std::fabs(step) <= 1e-17 * d) {
            break;
        }
    }
    return EquationCriticalPoint::T_K - (d - TLow_K);
}

bool insideNearCriticalDome(double T, double rho) {
    double rhoL, rhoV;
    return coexistingDensities(T, rhoL, rhoV) && rho < rhoL && rho > rhoV;
}

}  // namespace korva
