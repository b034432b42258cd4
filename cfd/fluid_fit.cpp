/*
 * Checks a FitRequest, then fits polynomials in temperature to the engine's density, heat
 * capacity, viscosity and conductivity along one isobar, for OpenFOAM's polynomial models.
 * fitFluid refuses a bad coefficient count, an empty range, and a pressure or temperature outside
 * the engine's range. It then samples the engine on an evenly spaced dense grid and on Chebyshev
 * nodes, and refuses if either leaves the asked phase. fitAll fits on the nodes and measures
 * against the dense grid, and statedError rounds the error up for the file. A fit missing a set
 * maxError is refused, naming the count that would reach it. Otherwise the enthalpy error,
 * compressibility and Hf and Sf offsets complete the FluidFit.
 */
#include "cfd/fluid_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cfd/engine_isobar.h"
#include "korva.h"

namespace korva::cfd {

namespace {

constexpr std::size_t fittingPoints = 161;

// Counts are passed as doubles and printed with %.0f.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

double celsius(double T_K) { return T_K - 273.15; }

using Getter = double EnginePoint::*;
// The order matches fitAll's fits: rho, Cp, mu, kappa. Index 1 is Cp, which fitFluid integrates
// for enthalpy.
constexpr std::array<Getter, 4> getters = {&EnginePoint::rho, &EnginePoint::cp, &EnginePoint::mu,
                                           &EnginePoint::kappa};

// Whether the range holds the asked phase at every check point, with the
// engine's numbers in its published range; the reason where not.
std::string rangeFault(const FitRequest& r, const std::vector<EnginePoint>& points, double Tsat) {
    // Points are taken in order, and the first fault is returned. A missing or unusable state is
    // reported before a wrong phase. The saturation message is given only when Tsat lies inside
    // the range; otherwise the phase found is named.
    const int wanted = r.phase == Phase::liquid ? KORVA_PHASE_LIQUID : KORVA_PHASE_VAPOUR;
    for (const EnginePoint& point : points) {
        if (point.phase == KORVA_PHASE_NONE || !point.usable) {
            return format("the range leaves the engine's valid range at %.6g K (%.6g degC): ", point.T,
                          celsius(point.T)) +
                   (point.reason.empty() ? "no state there" : point.reason);
        }
        // Above the critical temperature at a pressure below the critical one the
        // fluid is a gas, continuous with the vapour: a vapour range may go there.
        const bool gas = r.phase == Phase::vapour && point.phase == KORVA_PHASE_SUPERCRITICAL &&
                         r.p_Pa < engineConstant("Pc_kPa") * 1000;
        if (point.phase != wanted && !gas) {
            if (std::isfinite(Tsat) && Tsat >= r.lower_K && Tsat <= r.upper_K) {
                return format("the range crosses the saturation line: at %.6g bar the fluid boils at %.6g K "
                              "(%.4g degC)",
                              r.p_Pa / 1e5, Tsat, celsius(Tsat)) +
                       (r.phase == Phase::liquid ? ": a liquid range must end below it"
                                                 : ": a vapour range must start above it");
            }
            return format("at %.6g K (%.6g degC) and %.6g bar the fluid is ", point.T, celsius(point.T),
                          r.p_Pa / 1e5) +
                   phaseName(point.phase) + ", not " + phaseText(r.phase) +
                   (std::isfinite(Tsat) ? format(" (it boils at %.6g degC at this pressure)", celsius(Tsat)) : "");
        }
    }
    return "";
}

// Each property is fitted to the nodes and checked at every dense point. measured is the largest
// relative error, spread the largest relative evaluation spread, and the stated error is taken
// from their sum.
std::array<PropertyFit, 4> fitAll(const std::vector<EnginePoint>& nodes, const std::vector<EnginePoint>& dense,
                                  double lower, double upper, int count) {
    std::array<PropertyFit, 4> fits{PropertyFit{"rho", "kg/m3"}, PropertyFit{"Cp", "J/(kg K)"},
                                    PropertyFit{"mu", "Pa s"}, PropertyFit{"kappa", "W/(m K)"}};
    for (std::size_t k = 0; k < fits.size(); ++k) {
        FitSamples samples{lower, upper, {}, {}};
        for (const EnginePoint& node : nodes) {
            samples.T.push_back(node.T);
            samples.value.push_back(node.*getters[k]);
        }
        fits[k].coefficients = fitMinimaxRelative(samples, count);
        for (const EnginePoint& point : dense) {
            const double fitted = evaluateAsSolver(fits[k].coefficients, point.T);
            const double exact = point.*getters[k];
            fits[k].measured = std::max(fits[k].measured, std::fabs(fitted / exact - 1));
            fits[k].spread = std::max(fits[k].spread, evaluationSpread(fits[k].coefficients, point.T) / std::fabs(exact));
        }
        fits[k].stated = statedError(fits[k].measured + fits[k].spread);
    }
    return fits;
}

}  // namespace

const char* phaseText(Phase phase) { return phase == Phase::liquid ? "liquid" : "vapour"; }

// Rounds up to two significant digits. With measured 3.3e-5: x = 4.125e-5, floor(log10 x) = -5,
// scale = 1e-6, ceil(41.25) = 42, giving 4.2e-5. The loop covers a product that rounds just below
// x.
double statedError(double measured) {
    // A quarter more than the check's largest, for the peaks between its
    // points and the last bits of the solver's arithmetic; never below 1e-12.
    const double x = std::max(measured * 1.25, 1e-12);
    const double scale = std::pow(10.0, std::floor(std::log10(x)) - 1);
    double stated = std::ceil(x / scale) * scale;
    while (stated < x) {
        stated += scale;
    }
    return stated;
}

std::variant<FluidFit, Refusal> fitFluid(const FitRequest& r) {
    if (r.coefficients < 1 || r.coefficients > maximumCoefficients) {
        return Refusal{format("%.0f coefficients asked for: the solver's polynomial models take 1 to 8 "
                              "(rhoCoeffs<8>, CpCoeffs<8>, ...); give --coefficients 1 to 8",
                              r.coefficients)};
    }
    // Written so that a NaN bound fails as well.
    if (!(std::isfinite(r.lower_K) && std::isfinite(r.upper_K)) || !(r.lower_K < r.upper_K)) {
        return Refusal{"the range is empty: the first temperature must be below the second"};
    }
    const double pmax = engineConstant("pmax_kPa") * 1000, pmin = engineConstant("pmin_kPa") * 1000;
    // The negated form also refuses a NaN pressure.
    if (!(r.p_Pa >= pmin && r.p_Pa <= pmax)) {
        return Refusal{format("the pressure %.6g Pa lies outside the engine's range, %.3g to %.6g Pa", r.p_Pa, pmin,
                              pmax)};
    }
    const double Tmin = engineConstant("Tmin_K"), Tmax = engineConstant("TmaxPublished_K");
    // The upper bound is the published maximum, not Tmax_K, so a fit never rests on extrapolated
    // states.
    if (r.lower_K < Tmin || r.upper_K > Tmax) {
        return Refusal{format("the range leaves the engine's valid range: %.6g to %.6g K is not within ", r.lower_K,
                              r.upper_K) +
                       format("%.6g to %.6g K (%.6g", Tmin, Tmax, celsius(Tmin)) +
                       format(" to %.6g degC), where the equation is published", celsius(Tmax))};
    }
    const double Tsat = saturationTemperature(r.p_Pa);
    std::vector<EnginePoint> dense;
    dense.reserve(densePoints);
    for (int i = 0; i < densePoints; ++i) {
        // The last point is set to upper_K exactly rather than computed, so rounding cannot leave
        // it short of the end.
        const double T = i == densePoints - 1
                             ? r.upper_K
                             : r.lower_K + (r.upper_K - r.lower_K) * i / (densePoints - 1);
        dense.push_back(engineAt(T, r.p_Pa));
    }
    if (std::string fault = rangeFault(r, dense, Tsat); !fault.empty()) {
        return Refusal{fault};
    }
    std::vector<EnginePoint> nodes;
    for (const double T : chebyshevPoints(r.lower_K, r.upper_K, fittingPoints)) {
        nodes.push_back(engineAt(T, r.p_Pa));
    }
    // The nodes are checked too, since a node can fall between two dense points where the phase
    // changes.
    if (std::string fault = rangeFault(r, nodes, Tsat); !fault.empty()) {
        return Refusal{fault};
    }

    FluidFit fit;
    fit.request = r;
    fit.saturation_K = Tsat;
    fit.molarMass = engineConstant("Mw_g_mol");
    fit.properties = fitAll(nodes, dense, r.lower_K, r.upper_K, r.coefficients);
    // Only a positive maxError sets a target.
    if (r.maxError > 0) {
        auto reached = [&](const std::array<PropertyFit, 4>& fits) {
            return std::all_of(fits.begin(), fits.end(), [&](const PropertyFit& f) { return f.stated <= r.maxError; });
        };
        if (!reached(fit.properties)) {
            std::string which;
            for (const PropertyFit& f : fit.properties) {
                if (f.stated > r.maxError) {
                    which += std::string(" ") + f.name + format(" %.2g;", f.stated);
                }
            }
            // Removes the trailing ';'. which cannot be empty, since at least one property missed
            // the target.
            which.pop_back();
            int enough = 0;
            // Refits with each larger count up to the maximum, stopping at the first that reaches
            // the target; 0 means none does.
            for (int count = r.coefficients + 1; count <= maximumCoefficients && enough == 0; ++count) {
                if (reached(fitAll(nodes, dense, r.lower_K, r.upper_K, count))) {
                    enough = count;
                }
            }
            // The trailing true marks this refusal as the error not reached, which openfoam turns
            // into exit code 3.
            return Refusal{format("%.0f coefficients cannot reach the relative error %.3g over this range:",
                                  r.coefficients, r.maxError) +
                               which +
                               (enough > 0 ? format(". %.0f coefficients reach it (--coefficients %.0f)", enough, enough)
                                           : std::string(". No polynomial of up to 8 coefficients reaches it: "
                                                         "narrow the range or split it")),
                           true};
        }
    }
    const Coefficients& cp = fit.properties[1].coefficients;
    for (const EnginePoint& point : dense) {
        // Enthalpy comes from integrating the Cp fit from lower_K. It is compared with the
        // engine's h measured from the first dense point, and the spread at both ends of the
        // integral is added.
        const double fitted = integralAsSolver(cp, r.lower_K, point.T);
        const double spread = integralSpread(cp, point.T) + integralSpread(cp, r.lower_K);
        fit.enthalpyMeasured =
            std::max(fit.enthalpyMeasured, std::fabs(fitted - (point.h - dense.front().h)) + spread);
        // Holds the largest compressibility along the range.
        fit.compressibility = std::max(fit.compressibility, point.compressibility);
    }
    fit.enthalpyStated = statedError(fit.enthalpyMeasured);
    // Hf is the engine's h at lower_K minus the fitted integral from solverStandardTemperature, so
    // the solver's integral plus Hf matches the engine at lower_K. Sf is found the same way, with
    // Cp/T.
    fit.Hf = dense.front().h - integralAsSolver(cp, solverStandardTemperature, r.lower_K);
    fit.Sf = dense.front().s - integralOverTAsSolver(cp, solverStandardTemperature, r.lower_K);
    return fit;
}

}  // namespace korva::cfd
