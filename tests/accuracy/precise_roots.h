#pragma once

#include <cmath>
#include <optional>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "tests/accuracy/precise_model.h"

namespace korva {

// Roots of the precise model: the density of a (T, p) state on a chosen phase
// branch, and the phase equilibrium at a temperature. Each is bracketed in
// long double and then polished by Newton steps in the reported number type
// until a step no longer changes it.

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

// Saturated liquid and vapour of the equation of state itself at T (K):
// equal pressure and equal Gibbs energy.
template <class Real>
struct PhaseEquilibrium {
    PreciseState<Real> liquid;
    PreciseState<Real> vapour;
};

namespace precise_detail {

// One Newton step on (p_L - p_V, g_L - g_V) in (rho_L, rho_V), using
// (dg/drho)_T = (dp/drho)_T / rho. Returns the larger relative change.
template <class Real>
double equilibriumStep(Real& rhoL, Real& rhoV, const Real& T) {
    const PreciseState<Real> L = preciseStateOf(rhoL, T);
    const PreciseState<Real> V = preciseStateOf(rhoV, T);
    const Real RT = Real(FluidConstants::Rgas) * T;
    const Real F1 = L.p - V.p;
    const Real F2 = (L.gibbsOverRT - V.gibbsOverRT) * RT;
    const Real a = L.dPdRho, b = -V.dPdRho;
    const Real c = L.dPdRho / rhoL, d = -(V.dPdRho / rhoV);
    const Real det = a * d - b * c;
    const Real dL = (F2 * b - F1 * d) / det;
    const Real dV = (F1 * c - F2 * a) / det;
    rhoL = rhoL + dL;
    rhoV = rhoV + dV;
    const double changeL = std::fabs(toDouble(dL / rhoL));
    const double changeV = std::fabs(toDouble(dV / rhoV));
    return changeL > changeV ? changeL : changeV;
}

}  // namespace precise_detail

// Starts from the ancillary densities; none where Newton does not settle on
// two distinct phases (only close to the critical point).
template <class Real>
std::optional<PhaseEquilibrium<Real>> phaseEquilibriumOfT(double T_K) {
    long double rhoL = dLiqOfT(T_K);
    long double rhoV = dVapOfT(T_K);
    const long double Tld = T_K;
    bool settled = false;
    for (int i = 0; i < 100 && !settled; ++i) {
        const double change = precise_detail::equilibriumStep(rhoL, rhoV, Tld);
        settled = change < 1e-17;
        if (!(rhoL > rhoV && rhoV > 0.0L)) {
            return std::nullopt;
        }
    }
    if (!settled || rhoL / rhoV < 1.0001L) {
        return std::nullopt;
    }
    Real L(rhoL), V(rhoV);
    const Real T(T_K);
    for (int i = 0; i < 10; ++i) {
        if (precise_detail::equilibriumStep(L, V, T) < 1e-34) {
            break;
        }
    }
    return PhaseEquilibrium<Real>{preciseStateOf(L, T), preciseStateOf(V, T)};
}

// The saturation temperature (K) of the equation of state at p (kPa), by
// secant steps on the logarithm of the equilibrium pressure.
template <class Real>
std::optional<double> saturationTemperatureOfP(double p, double T0) {
    const auto lnPsat = [](double T) -> std::optional<double> {
        const auto eq = phaseEquilibriumOfT<Real>(T);
        if (!eq) {
            return std::nullopt;
        }
        return std::log(toDouble(eq->vapour.p));
    };
    double Ta = T0, Tb = T0 + 0.01;
    auto fa = lnPsat(Ta), fb = lnPsat(Tb);
    const double target = std::log(p);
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
