#include "states/density_on_branch.h"

#include <cmath>
#include <limits>

#include "fluid/constants.h"
#include "states/newton_stop.h"
#include "states/saturation_correlations.h"
#include "states/single_phase.h"

namespace korva {

using namespace FluidConstants;

namespace {
// No state of the range is denser (the liquid at 165 K and 50 MPa holds about
// 6.4 mol/dm3), and below Tc the spinodals lie on either side of Dc.
constexpr double densityCeiling = 5.0 * Dc;
constexpr int maxIterations = 100;
}  // namespace

double startingDensity(const TemperatureTerms& tt, double p, Branch branch, double vapourPressure) {
    const double idealGas = p / (Rgas * tt.T);
    switch (branch) {
        case Branch::liquid: return engine::dLiqOfT(tt.T);
        case Branch::vapour:
            // Between the ideal gas and the saturated vapour scaled to p (Z
            // falls with p along the isotherm), nearer the latter close to
            // saturation, where Z is far from 1.
            if (!(tt.T < Tc)) {
                return idealGas;
            }
            return std::fmax(
                idealGas,
                engine::dVapOfT(tt.T) * p / (std::isnan(vapourPressure) ? engine::psatOfT(tt.T) : vapourPressure));
        case Branch::supercritical: return std::fmin(idealGas, 3.0 * Dc);
    }
    return idealGas;
}

double densityOnBranch(const TemperatureTerms& tt, double p, Branch branch, double start,
                       DensityTerms* last) {
    const bool belowTc = tt.T < Tc;
    const double saturated = !belowTc                  ? std::numeric_limits<double>::quiet_NaN()
                             : branch == Branch::liquid ? engine::dLiqOfT(tt.T)
                             : branch == Branch::vapour ? engine::dVapOfT(tt.T)
                                                        : std::numeric_limits<double>::quiet_NaN();
    return densityOnBranch(tt, p, branch, start, saturated, last);
}

double densityOnBranch(const TemperatureTerms& tt, double p, Branch branch, double start,
                       double saturated, DensityTerms* last) {
    const double T = tt.T;
    // Far inside the two-phase region the equation has rising stretches of no
    // physical meaning (at low T, between the spinodals); the liquid is sought
    // no lower, and the vapour no higher, than near the saturated densities,
    // which leaves every metastable state the callers ask for.
    const bool belowTc = tt.T < Tc;
    double lo = branch == Branch::liquid && belowTc ? std::fmax(Dc, 0.95 * saturated) : 0.0;
    double hi = branch == Branch::vapour && belowTc ? std::fmin(Dc, 1.5 * saturated) : densityCeiling;
    double rho = std::fmin(std::fmax(start, lo), hi);
    if (!(rho > lo && rho < hi)) {
        rho = 0.5 * (lo + hi);
    }
    // Whether each end is known to lie on the root's side: an end set on the
    // unstable part of the isotherm only says where the branch stops.
    bool loBounds = branch != Branch::liquid;
    bool hiBounds = branch == Branch::supercritical;
    double lastResidual = std::numeric_limits<double>::infinity();
    double lastStep = std::numeric_limits<double>::infinity();
    NewtonStop stop;
    // The last steps lie within 1e-5 of each other: their density
    // terms are carried from the step before.
    DensityTerms ownTerms;
    DensityTerms& terms = last != nullptr ? *last : ownTerms;
    for (int i = 0; i < maxIterations; ++i) {
        moveDensityTerms(terms, rho / Dc);
        const ReducedHelmholtz r = pressureDerivativesOf(tt, terms);
        const double residual = SinglePhase::pressure(T, rho, r) - p;
        const double slope = SinglePhase::pressureSlopeRho(T, r);
        double next;
        if (!(slope > 0.0) || !std::isfinite(residual)) {
            // On the unstable part of the isotherm: the branch lies beyond it.
            if (branch == Branch::liquid) {
                lo = rho;
                loBounds = false;
            } else if (branch == Branch::vapour) {
                hi = rho;
                hiBounds = false;
            } else {
                (residual < 0.0 ? lo : hi) = rho;
            }
            next = 0.5 * (lo + hi);
        } else {
            if (residual == 0.0) {
                return rho;
            }
            if (residual < 0.0) {
                lo = rho;
                loBounds = true;
            } else {
                hi = rho;
                hiBounds = true;
            }
            // Near the critical point the isotherm is nearly cubic and Newton's
            // steps only shrink by a steady ratio (2/3 at a triple root):
            // there the rest of their geometric series is taken at once.
            const double newton = -residual / slope;
            const double ratio = newton / lastStep;
            double step = newton;
            if (ratio > 0.3 && ratio < 0.95) {
                step = newton / (1.0 - ratio);
                lastStep = std::numeric_limits<double>::infinity();
            } else {
                lastStep = newton;
            }
            next = rho + step;
            if (!(next > lo && next < hi)) {
                step = newton;
                next = rho + step;
            }
            const bool inside = next > lo && next < hi;
            const double size = std::fabs(step) / rho;
            // A step below rounding lands on rho itself, or outside a bracket
            // already as narrow as the arithmetic makes it.
            if (size <= 1e-14) {
                return inside ? next : rho;
            }
            if (inside && stop.after(size)) {
                return next;
            }
            // A step that leaves the bracket, or a large one that gains too
            // little, is replaced by halving, and the stop starts again.
            if (!inside || (size > 1e-9 && std::fabs(residual) > 0.5 * lastResidual)) {
                next = 0.5 * (lo + hi);
                stop = NewtonStop();
                lastStep = std::numeric_limits<double>::infinity();
            }
            lastResidual = std::fabs(residual);
        }
        if (hi - lo <= 4.0 * std::numeric_limits<double>::epsilon() * hi) {
            return loBounds && hiBounds ? 0.5 * (lo + hi)
                                        : std::numeric_limits<double>::quiet_NaN();
        }
        rho = next;
    }
    return loBounds && hiBounds ? rho : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace korva
