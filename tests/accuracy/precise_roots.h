#pragma once

#include <cmath>
#include <optional>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/saturation_correlations.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"

namespace korva {

// Roots of the precise model: the density of a (T, p) state on a chosen phase
// branch, and the phase equilibrium at a temperature. Each is bracketed in
// long double and then polished by Newton steps in the reported number type
// until a step no longer changes it. The equilibrium's starts come from the
// engine's correlations (our own elementary functions), not the C library's,
// whose last bits differ between processors.

enum class Branch { liquid, vapour, supercritical };

// The branch the shipped density solver takes: the same comparison with the
// same double vapour-pressure correlation, so the choice agrees bit for bit.
inline Branch branchOfShippedSolver(double T, double p) {
    if (T >= FluidConstants::Tc) {
        return Branch::supercritical;
    }
    return p > psatOfT(T) ? Branch::liquid : Branch::vapour;
}

namespace precise_detail {

inline long double pressureOf(long double rho, long double T) {
    return preciseStateOf(rho, T).p;
}

inline long double slopeOf(long double rho, long double T) {
    return preciseStateOf(rho, T).dPdRho;
}

// Densities below 1e-30 mol/dm3 or above this are no state the grid asks for.
inline constexpr long double densityCeiling = 20.0L;

struct Bracket {
    long double lo, hi;  // p(lo) < p <= p(hi), pressure rising in between
};

// Walks from `start` by `factor` while the pressure is still below p and the
// isotherm still rises. No bracket if it turns down first: the phase has no
// state at that pressure (beyond its spinodal).
inline std::optional<Bracket> walkUp(long double T, long double p, long double start,
                                     long double floor, long double factor) {
    long double lo = floor;
    long double rho = start;
    while (rho < densityCeiling) {
        if (slopeOf(rho, T) <= 0.0L) {
            return std::nullopt;
        }
        if (pressureOf(rho, T) >= p) {
            return Bracket{lo, rho};
        }
        lo = rho;
        rho *= factor;
    }
    return std::nullopt;
}

inline std::optional<Bracket> walkDown(long double T, long double p, long double start,
                                       long double factor) {
    long double hi = start;
    long double rho = start / factor;
    while (rho > 1e-30L) {
        if (slopeOf(rho, T) <= 0.0L) {
            return std::nullopt;
        }
        if (pressureOf(rho, T) < p) {
            return Bracket{rho, hi};
        }
        hi = rho;
        rho /= factor;
    }
    return std::nullopt;
}

inline std::optional<Bracket> bracketOnBranch(double T_K, double p_kPa, Branch branch) {
    using namespace FluidConstants;
    const long double T = T_K;
    const long double p = p_kPa;
    const long double idealGas = p / (static_cast<long double>(Rgas) * T);
    // Near the critical point the unstable part of an isotherm is narrow; the
    // finer step keeps the walk from stepping over it.
    const long double factor = T > 0.98L * Tc ? 1.002L : 1.02L;
    switch (branch) {
        case Branch::supercritical:
            return walkUp(T, p, idealGas / 8.0L, 0.0L, 1.25L);
        case Branch::vapour:
            return walkUp(T, p, idealGas / 8.0L, 0.0L, factor);
        case Branch::liquid: {
            long double start = dLiqOfT(T_K);
            while (slopeOf(start, T) <= 0.0L) {
                start *= 1.002L;
            }
            return pressureOf(start, T) >= p ? walkDown(T, p, start, factor)
                                             : walkUp(T, p, start, start, factor);
        }
    }
    return std::nullopt;
}

}  // namespace precise_detail

// The density (mol/dm3) at which the precise model gives p (kPa) at T (K), on
// the rising part of the isotherm that belongs to `branch`; none if that
// branch does not reach p.
template <class Real>
std::optional<Real> densityOnBranch(double T, double p, Branch branch) {
    using precise_detail::pressureOf;
    using std::fabs;
    const auto bracket = precise_detail::bracketOnBranch(T, p, branch);
    if (!bracket) {
        return std::nullopt;
    }
    long double lo = bracket->lo;
    long double hi = bracket->hi;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const long double mid = (lo + hi) / 2.0L;
        if (mid <= lo || mid >= hi) {
            break;
        }
        (pressureOf(mid, T) < p ? lo : hi) = mid;
    }
    const Real Treal(T);
    const Real target(p);
    Real rho(hi);
    for (int i = 0; i < 20; ++i) {
        const PreciseState<Real> state = preciseStateOf(rho, Treal);
        const Real step = (state.p - target) / state.dPdRho;
        rho = rho - step;
        if (toDouble(fabs(step / rho)) < 1e-34) {
            break;
        }
    }
    // The polish must stay where the bracket put it, on the rising isotherm.
    const double found = toDouble(rho);
    const double width = static_cast<double>(bracket->hi - bracket->lo);
    if (!(found >= static_cast<double>(bracket->lo) - width &&
          found <= static_cast<double>(bracket->hi) + width) ||
        !(toDouble(preciseStateOf(rho, Treal).dPdRho) > 0.0)) {
        return std::nullopt;
    }
    return rho;
}

// Saturated liquid and vapour of the equation of state itself: equal
// pressure and equal Gibbs energy.
template <class Real>
struct PhaseEquilibrium {
    PreciseState<Real> liquid;
    PreciseState<Real> vapour;
    Real T;
};

// Offsets added to the equilibrium's equations: zero for the equilibrium
// itself; one rounding each to measure how far rounding in a double
// evaluation of them moves the answer (equilibrium_conditioning.h). Pressures
// in kPa, the Gibbs energy over RT.
template <class Real>
struct EquilibriumOffsets {
    Real liquidPressure = Real(0.0);
    Real vapourPressure = Real(0.0);
    Real gibbsOverRT = Real(0.0);
};

namespace precise_detail {

// Close to the critical point a full Newton step can cross a spinodal or
// swap the phases; halving it until both densities lie on rising parts of
// the isotherm, the liquid above the vapour, keeps the iteration on the two
// branches it started on.
template <class Real>
bool onBothBranches(const Real& rhoL, const Real& rhoV, const Real& T) {
    return rhoL > rhoV && rhoV > Real(0.0) && preciseStateOf(rhoL, T).dPdRho > Real(0.0) &&
           preciseStateOf(rhoV, T).dPdRho > Real(0.0);
}

inline double largerOf(double a, double b) { return a > b ? a : b; }

// One Newton step on (p_L - p_V, g_L - g_V) in (rho_L, rho_V), using
// (dg/drho)_T = (dp/drho)_T / rho. Returns the larger relative change.
template <class Real>
double equilibriumStep(Real& rhoL, Real& rhoV, const Real& T,
                       const EquilibriumOffsets<Real>& offsets = {}) {
    const PreciseState<Real> L = preciseStateOf(rhoL, T);
    const PreciseState<Real> V = preciseStateOf(rhoV, T);
    const Real RT = Real(FluidConstants::Rgas) * T;
    const Real F1 = (L.p + offsets.liquidPressure) - (V.p + offsets.vapourPressure);
    const Real F2 = (L.gibbsOverRT - V.gibbsOverRT + offsets.gibbsOverRT) * RT;
    const Real a = L.dPdRho, b = -V.dPdRho;
    const Real c = L.dPdRho / rhoL, d = -(V.dPdRho / rhoV);
    const Real det = a * d - b * c;
    Real dL = (F2 * b - F1 * d) / det;
    Real dV = (F1 * c - F2 * a) / det;
    for (int i = 0; i < 60 && !onBothBranches(rhoL + dL, rhoV + dV, T); ++i) {
        dL = dL / Real(2.0);
        dV = dV / Real(2.0);
    }
    rhoL = rhoL + dL;
    rhoV = rhoV + dV;
    return largerOf(std::fabs(toDouble(dL / rhoL)), std::fabs(toDouble(dV / rhoV)));
}

// One Newton step on (p_L - p, p_V - p, (g_L - g_V)/RT) in (T, rho_L, rho_V).
// The first two rows give each density step from the temperature step; with
// d(g/RT)/dT = -h/(R T^2) + (dp/dT)/(rho R T) at constant rho, what is left
// of the third is a Clapeyron equation for the temperature step.
template <class Real>
double equilibriumStepAtP(Real& T, Real& rhoL, Real& rhoV, const Real& p,
                         const EquilibriumOffsets<Real>& offsets = {}) {
    const PreciseState<Real> L = preciseStateOf(rhoL, T);
    const PreciseState<Real> V = preciseStateOf(rhoV, T);
    const Real RT = Real(FluidConstants::Rgas) * T;
    const Real F1 = L.p + offsets.liquidPressure - p, F2 = V.p + offsets.vapourPressure - p;
    const Real F3 = L.gibbsOverRT - V.gibbsOverRT + offsets.gibbsOverRT;
    const Real latentMolar = (V.h - L.h) * Real(FluidConstants::Mw);  // J/mol
    Real dT = (F1 / (rhoL * RT) - F2 / (rhoV * RT) - F3) * RT * T / latentMolar;
    Real dL = -((F1 + L.dPdT * dT) / L.dPdRho);
    Real dV = -((F2 + V.dPdT * dT) / V.dPdRho);
    for (int i = 0; i < 60 && !onBothBranches(rhoL + dL, rhoV + dV, T + dT); ++i) {
        dT = dT / Real(2.0);
        dL = dL / Real(2.0);
        dV = dV / Real(2.0);
    }
    T = T + dT;
    rhoL = rhoL + dL;
    rhoV = rhoV + dV;
    return largerOf(std::fabs(toDouble(dT / T)),
                    largerOf(std::fabs(toDouble(dL / rhoL)), std::fabs(toDouble(dV / rhoV))));
}

// The relative Newton step below which a root holds all that Real is used
// for. At 128 bits 1e-34, far beyond a double. Wider numbers settle to their
// own precision, 56 bits above their rounding: the series written from them
// round their smallest coefficients to doubles, and a root stopped at a
// tolerance would leave its start's last bits (which come from long double
// and differ between processors) in those roundings.
template <class Real>
inline constexpr double settledStep = 1e-34;
template <>
inline constexpr double settledStep<Multiprecision<256>> = 0x1p-200;

// Polishes in Real until a step is below settledStep<Real>, or until steps
// below 1e-34 stop shrinking (rounding, not the start, sets them then);
// within about a millikelvin of the critical point the equations are so
// nearly singular that 128 bits stall earlier, near 1e-30, which is still
// far beyond a double. No answer if even that is not reached.
template <class Real, class Step>
bool polish(Step step) {
    double smallest = 1.0;
    for (int i = 0; i < 30 && smallest >= settledStep<Real>; ++i) {
        const double change = step();
        if (smallest < 1e-34 && !(change < smallest)) {
            break;
        }
        smallest = change < smallest ? change : smallest;
    }
    return smallest < 1e-27;
}

// The phase equilibrium at T in long double, from the ancillary densities;
// false if it collapses onto one phase.
inline bool roughEquilibriumOfT(long double T, long double& rhoL, long double& rhoV) {
    rhoL = engine::dLiqOfT(static_cast<double>(T));
    rhoV = engine::dVapOfT(static_cast<double>(T));
    for (int i = 0; i < 100; ++i) {
        if (equilibriumStep(rhoL, rhoV, T) < 1e-17) {
            break;
        }
    }
    return rhoL / rhoV >= 1.0001L;
}

// Where the engine's vapour-pressure correlation reaches p (kPa), by
// bisection between 165 K and Tc: a start, in our own elementary functions.
inline double correlationTemperatureOfP(double p) {
    double lo = 165.0, hi = FluidConstants::Tc;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (engine::psatOfT(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace precise_detail

// The phase equilibrium at T (K); none where it is not resolved (within about
// 1e-7 K of the critical point, or above it). T may carry more digits than a
// double: the long double start only needs to be close.
template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumAtT(const Real& T) {
    long double rhoL = 0.0L, rhoV = 0.0L;
    if (!precise_detail::roughEquilibriumOfT(toLongDouble(T), rhoL, rhoV)) {
        return std::nullopt;
    }
    Real L(rhoL), V(rhoV);
    if (!precise_detail::polish<Real>([&] { return precise_detail::equilibriumStep(L, V, T); })) {
        return std::nullopt;
    }
    return PhaseEquilibrium<Real>{preciseStateOf(L, T), preciseStateOf(V, T), T};
}

template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumOfT(double T_K) {
    return phaseEquilibriumAtT(Real(T_K));
}

// The same from the densities of an equilibrium at a nearby temperature.
template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumNear(
    const Real& T, const PhaseEquilibrium<Real>& near, const EquilibriumOffsets<Real>& offsets = {}) {
    Real L = near.liquid.rho, V = near.vapour.rho;
    if (!precise_detail::polish<Real>(
            [&] { return precise_detail::equilibriumStep(L, V, T, offsets); })) {
        return std::nullopt;
    }
    return PhaseEquilibrium<Real>{preciseStateOf(L, T), preciseStateOf(V, T), T};
}

// The phase equilibrium at p (kPa), Newton in (T, rho_L, rho_V) from the
// equilibrium at the ancillary saturation temperature (kept a millikelvin
// below Tc, where the ancillary and the equation of state part).
template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumAtP(const Real& p) {
    const double p_kPa = toDouble(p);
    const double T0 = std::fmin(precise_detail::correlationTemperatureOfP(p_kPa),
                                FluidConstants::Tc - 1e-3);
    long double rhoL = 0.0L, rhoV = 0.0L;
    if (!(p_kPa > 0.0) || !precise_detail::roughEquilibriumOfT(T0, rhoL, rhoV)) {
        return std::nullopt;
    }
    long double Tld = T0;
    const long double pld = p_kPa;
    for (int i = 0; i < 100; ++i) {
        if (precise_detail::equilibriumStepAtP(Tld, rhoL, rhoV, pld) < 1e-17) {
            break;
        }
    }
    if (rhoL / rhoV < 1.0001L) {
        return std::nullopt;
    }
    Real T(Tld), L(rhoL), V(rhoV);
    if (!precise_detail::polish<Real>([&] { return precise_detail::equilibriumStepAtP(T, L, V, p); })) {
        return std::nullopt;
    }
    return PhaseEquilibrium<Real>{preciseStateOf(L, T), preciseStateOf(V, T), T};
}

// The same from an equilibrium at a nearby pressure.
template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumNearAtP(
    const Real& p, const PhaseEquilibrium<Real>& near, const EquilibriumOffsets<Real>& offsets = {}) {
    Real T = near.T, L = near.liquid.rho, V = near.vapour.rho;
    if (!precise_detail::polish<Real>(
            [&] { return precise_detail::equilibriumStepAtP(T, L, V, p, offsets); })) {
        return std::nullopt;
    }
    return PhaseEquilibrium<Real>{preciseStateOf(L, T), preciseStateOf(V, T), T};
}

template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumOfP(double p_kPa) {
    return phaseEquilibriumAtP(Real(p_kPa));
}

// The saturation temperature (K) of the equation of state at p (kPa), by
// secant steps on the logarithm of the equilibrium pressure. The logarithms
// are Real's, not the C library's, whose answers depend on the processor:
// the steps, and where they stop, are then the same on every machine.
template <class Real>
std::optional<double> saturationTemperatureOfP(double p, double T0) {
    using std::log;
    const auto lnPsat = [](double T) -> std::optional<double> {
        const auto eq = phaseEquilibriumOfT<Real>(T);
        if (!eq) {
            return std::nullopt;
        }
        return toDouble(log(eq->vapour.p));
    };
    double Ta = T0, Tb = T0 + 0.01;
    auto fa = lnPsat(Ta), fb = lnPsat(Tb);
    const double target = toDouble(log(Real(p)));
    for (int i = 0; i < 30 && fa && fb; ++i) {
        if (*fb == *fa) {
            break;
        }
        const double Tn = Tb - (*fb - target) * (Tb - Ta) / (*fb - *fa);
        Ta = Tb;
        fa = fb;
        Tb = Tn;
        fb = lnPsat(Tb);
        if (Tb == Ta) {
            break;
        }
    }
    if (!fb) {
        return std::nullopt;
    }
    return Tb;
}

}  // namespace korva
