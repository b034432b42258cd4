/*
 * Evaluates the fluid's Helmholtz equation of state at one temperature and forms each power and
 * exponential only once. The constructor forms tau and every row's tau^t. formAtDensity starts a
 * fresh density state whenever rho changes. The private sums then fill that state on first need,
 * and each one sets a bit in at.formed so a later request at the same rho returns the kept double.
 * formEntropyTerms runs once, on the first call that needs the ideal part or a tau derivative.
 * Every public property calls formAtDensity first and then combines the sums through
 * PropertyFormulas.
 */
#include "fluid/fused_model.h"

#include <bit>
#include <cmath>

#include "fluid/constants.h"
#include "fluid/helmholtz_terms.h"
#include "fluid/property_formulas.h"

namespace korva {

using HelmholtzTerms::dOf;
using HelmholtzTerms::lOf;
using HelmholtzTerms::sumRows;
using std::exp;
using std::log;
using std::pow;

namespace {

// delta^(d-2) .. delta^d and delta^l must lie in the kept exponent range.
static_assert(ResidualCoefficients::exponentsWithin(4, 2), "a row's d or l lies outside the fused model's powers");

// Rows whose tau exponent equals an earlier row's share that row's pow call:
// the same arguments give the same double. For tau^(t-1) the source may be a
// tau^t of any row (t - 1 of one row can be another row's t).
struct TauSources {
    std::array<int, ResidualCoefficients::rows> power{};         // row whose pow(tau, t) this row reuses
    std::array<int, ResidualCoefficients::rows> lessOneFromT{};  // row j with t_j == t_k - 1, or -1
    std::array<int, ResidualCoefficients::rows> lessOne{};       // row whose pow(tau, t - 1) this row reuses
};

// power and lessOne name the lowest earlier row with an equal exponent, or the row itself; the
// inner loop runs downward, so the last match kept is the smallest j. lessOneFromT searches every
// row, later ones too, because all tau^t are formed before any tau^(t-1). Example: with t = {1,
// 0.5, 1, 2}, row 2 reuses row 0's power, row 3's tau^(t-1) comes from row 0's tau^t, and row 1
// has no source.
constexpr TauSources formTauSources() {
    TauSources s;
    for (int k = 0; k < ResidualCoefficients::rows; ++k) {
        s.power[k] = k;
        s.lessOne[k] = k;
        s.lessOneFromT[k] = -1;
        for (int j = k - 1; j >= 0; --j) {
            if (ResidualCoefficients::t[j] == ResidualCoefficients::t[k]) {
                s.power[k] = j;
            }
            if (ResidualCoefficients::t[j] - 1.0 == ResidualCoefficients::t[k] - 1.0) {
                s.lessOne[k] = j;
            }
        }
        for (int j = ResidualCoefficients::rows - 1; j >= 0; --j) {
            if (ResidualCoefficients::t[j] == ResidualCoefficients::t[k] - 1.0) {
                s.lessOneFromT[k] = j;
            }
        }
    }
    return s;
}

// This is formed at compile time, so sharing a power adds no work per temperature.
constexpr TauSources tauSources = formTauSources();

// Squares of the coefficients in the brackets, taken by pow like every other
// power; they do not depend on the state, so they are formed once at load.
struct CoefficientSquares {
    std::array<double, ResidualCoefficients::rows> d2{};
    std::array<double, ResidualCoefficients::rows> l2{};
    std::array<double, ResidualCoefficients::rows> eta2{};
    std::array<double, ResidualCoefficients::rows> eps2{};
};

// The loops leave each square zero outside the rows that read it. d2 covers the exponential and
// Gaussian rows, l2 only the exponential rows, and eta2 and eps2 only the Gaussian rows.
CoefficientSquares formCoefficientSquares() {
    CoefficientSquares s;
    for (int k = ResidualCoefficients::expBegin; k < ResidualCoefficients::end; ++k) {
        s.d2[k] = pow(static_cast<double>(ResidualCoefficients::d[k]), 2.0);
    }
    for (int k = ResidualCoefficients::expBegin; k < ResidualCoefficients::gaussBegin; ++k) {
        s.l2[k] = pow(static_cast<double>(ResidualCoefficients::l[k]), 2.0);
    }
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        s.eta2[k] = pow(ResidualCoefficients::eta[k], 2.0);
        s.eps2[k] = pow(ResidualCoefficients::epsilon[k], 2.0);
    }
    return s;
}

// This namespace-scope constant is built by a function call, so it is formed during static
// initialisation, before any FusedModel reads it.
const CoefficientSquares squares = formCoefficientSquares();

}  // namespace

// Rows are walked in increasing k, so a source row j < k already holds its pow(tau, t) when row k
// copies it.
FusedModel::FusedModel(double T_K) : T(T_K), tau(FluidConstants::Tc / T_K) {
    for (int k = 0; k < rows; ++k) {
        const int source = tauSources.power[k];
        tauPower[k] = source == k ? pow(tau, ResidualCoefficients::t[k]) : tauPower[source];
    }
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        tauShiftSquare[k] = pow(tau - ResidualCoefficients::gamma[k], 2.0);
    }
}

// tau^(t-1) and the ideal part serve only entropy and enthalpy, never a density solve.
void FusedModel::formEntropyTerms() const {
    // fromT is preferred because tauPower[fromT] is pow(tau, t_j) with t_j exactly t_k - 1, the
    // same arguments as the pow it replaces. Failing that, an earlier row with the same t - 1 is
    // copied, and that row is already filled because k only grows.
    for (int k = 0; k < rows; ++k) {
        const int fromT = tauSources.lessOneFromT[k];
        const int source = tauSources.lessOne[k];
        if (fromT >= 0) {
            tauPowerLessOne[k] = tauPower[fromT];
        } else if (source != k) {
            tauPowerLessOne[k] = tauPowerLessOne[source];
        } else {
            tauPowerLessOne[k] = pow(tau, ResidualCoefficients::t[k] - 1.0);
        }
    }
    // E0, log(1 - E0) and log(tau) are kept because alphaTotal's ideal part reads them as well,
    // not only the tau derivative.
    const double E0 = exp(HelmholtzTerms::idealExponent(tau));
    ideal_t = HelmholtzTerms::ideal_t(tau, E0);
    logTau = log(tau);
    logOneMinusE0 = log(1.0 - E0);
    haveTauDerivative = true;
}

// Keyed by the bits of rho: +0 and -0 give different powers of delta.
void FusedModel::formAtDensity(double rho) const {
    const auto bits = std::bit_cast<std::uint64_t>(rho);
    if (at.valid && at.rhoBits == bits) {
        return;
    }
    at.valid = true;
    at.rhoBits = bits;
    // Clearing formed discards every power and sum of the previous density, so each is recomputed
    // on demand at this one.
    at.formed = 0;
    at.delta = rho / FluidConstants::Dc;
    // D[0] is never formed because l starts at 1. Forming D through deltaPower also marks those
    // powers, so a row whose d - 1 or d equals 1 or 2 reuses them.
    for (int l = 1; l <= highestL; ++l) {
        at.D[l] = deltaPower(l);
        at.E[l] = exp(-at.D[l]);
    }
    for (int k = ResidualCoefficients::gaussBegin; k < ResidualCoefficients::end; ++k) {
        at.G[k] = exp(HelmholtzTerms::gaussExponent(ResidualCoefficients::eta[k], ResidualCoefficients::beta[k],
                                        pow(at.delta - ResidualCoefficients::epsilon[k], 2.0), tauShiftSquare[k]));
    }
}

// Exponents run from -1 to 4, so slot runs from 0 to 5; exponent 2 gives slot 3 and bit 8. The
// first request at a density takes pow and sets the bit, and later requests return the kept value.
double FusedModel::deltaPower(int exponent) const {
    const int slot = exponent - lowestDeltaExponent;
    const unsigned bit = firstDeltaPower << slot;
    if ((at.formed & bit) == 0) {
        at.deltaPower[slot] = pow(at.delta, static_cast<double>(exponent));
        at.formed |= bit;
    }
    return at.deltaPower[slot];
}

// The squares' bits sit after the six delta-power bits: firstDSquare is 64, so l = 2 uses bit 256.
double FusedModel::dSquare(int l) const {
    const unsigned bit = firstDSquare << l;
    if ((at.formed & bit) == 0) {
        at.DSquare[l] = pow(at.D[l], 2.0);
        at.formed |= bit;
    }
    return at.DSquare[l];
}

// The three families are summed separately, each in increasing row order, and then combined
// exponential first by total. Whichever caller asks first, the same double is kept for the rest of
// this density.
double FusedModel::alphaR_d() const {
    if ((at.formed & alphaRdSum) != 0) {
        return at.alphaR_d;
    }
    const double polySum = sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) {
        return HelmholtzTerms::poly_d(ResidualCoefficients::n[k], dOf(k), deltaPower(ResidualCoefficients::d[k] - 1), tauPower[k]);
    });
    const double expSum = sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) {
        const int l = ResidualCoefficients::l[k];
        return HelmholtzTerms::exp_d(ResidualCoefficients::n[k], dOf(k), lOf(k), deltaPower(ResidualCoefficients::d[k] - 1), tauPower[k], at.D[l],
                         at.E[l]);
    });
    const double gaussSum = sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) {
        return HelmholtzTerms::gauss_d(ResidualCoefficients::n[k], dOf(k), ResidualCoefficients::eta[k], ResidualCoefficients::epsilon[k], at.delta,
                           deltaPower(ResidualCoefficients::d[k] - 1), tauPower[k], at.G[k]);
    });
    at.alphaR_d = HelmholtzTerms::total(expSum, polySum, gaussSum);
    at.formed |= alphaRdSum;
    return at.alphaR_d;
}

double FusedModel::alphaR_dd() const {
    if ((at.formed & alphaRddSum) != 0) {
        return at.alphaR_dd;
    }
    const double polySum = sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) {
        return HelmholtzTerms::poly_dd(ResidualCoefficients::n[k], dOf(k), deltaPower(ResidualCoefficients::d[k] - 2), tauPower[k]);
    });
    const double expSum = sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) {
        const int l = ResidualCoefficients::l[k];
        const double B2 =
            HelmholtzTerms::expBracket2(dOf(k), lOf(k), at.D[l], squares.d2[k], squares.l2[k], dSquare(l));
        return HelmholtzTerms::exp_dd(ResidualCoefficients::n[k], deltaPower(ResidualCoefficients::d[k] - 2), tauPower[k], B2, at.E[l]);
    });
    // The Gaussian bracket reads delta^2 to delta^4 for every Gaussian row. They are fetched once
    // here, outside the lambda, from the kept powers.
    const double delta2 = deltaPower(2);
    const double delta3 = deltaPower(3);
    const double delta4 = deltaPower(4);
    const double gaussSum = sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) {
        const double C2 =
            HelmholtzTerms::gaussBracket2(dOf(k), ResidualCoefficients::eta[k], ResidualCoefficients::epsilon[k], at.delta, squares.d2[k],
                              squares.eta2[k], squares.eps2[k], delta2, delta3, delta4);
        return HelmholtzTerms::gauss_dd(ResidualCoefficients::n[k], deltaPower(ResidualCoefficients::d[k] - 2), tauPower[k], C2, at.G[k]);
    });
    at.alphaR_dd = HelmholtzTerms::total(expSum, polySum, gaussSum);
    at.formed |= alphaRddSum;
    return at.alphaR_dd;
}

double FusedModel::alphaTotal() const {
    if ((at.formed & alphaSum) != 0) {
        return at.A;
    }
    // The ideal part reads logTau and logOneMinusE0, which exist only after formEntropyTerms.
    if (!haveTauDerivative) {
        formEntropyTerms();
    }
    const double polySum = sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) {
        return HelmholtzTerms::poly(ResidualCoefficients::n[k], deltaPower(ResidualCoefficients::d[k]), tauPower[k]);
    });
    const double expSum = sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) {
        return HelmholtzTerms::exp0(ResidualCoefficients::n[k], deltaPower(ResidualCoefficients::d[k]), tauPower[k], at.E[ResidualCoefficients::l[k]]);
    });
    const double gaussSum = sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) {
        return HelmholtzTerms::gauss0(ResidualCoefficients::n[k], deltaPower(ResidualCoefficients::d[k]), tauPower[k], at.G[k]);
    });
    // log(delta) is taken inside the sum, but the sum itself is kept, so it is taken once per
    // density.
    const double ideal = HelmholtzTerms::ideal(tau, log(at.delta), logTau, logOneMinusE0);
    at.A = PropertyFormulas::totalAlpha(HelmholtzTerms::total(expSum, polySum, gaussSum), ideal);
    at.formed |= alphaSum;
    return at.A;
}

double FusedModel::tauDerivativeTotal() const {
    if ((at.formed & tauDerivativeSum) != 0) {
        return at.S;
    }
    if (!haveTauDerivative) {
        formEntropyTerms();
    }
    const double polySum = sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) {
        return HelmholtzTerms::poly_t(ResidualCoefficients::n[k], ResidualCoefficients::t[k], deltaPower(ResidualCoefficients::d[k]), tauPowerLessOne[k]);
    });
    const double expSum = sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) {
        return HelmholtzTerms::exp_t(ResidualCoefficients::n[k], ResidualCoefficients::t[k], deltaPower(ResidualCoefficients::d[k]), tauPowerLessOne[k],
                         at.E[ResidualCoefficients::l[k]]);
    });
    const double gaussSum = sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) {
        return HelmholtzTerms::gauss_t(ResidualCoefficients::n[k], ResidualCoefficients::t[k], ResidualCoefficients::beta[k], ResidualCoefficients::gamma[k], tau, deltaPower(ResidualCoefficients::d[k]),
                           tauPowerLessOne[k], at.G[k]);
    });
    at.S = PropertyFormulas::tauDerivativeTotal(polySum, ideal_t, expSum, gaussSum);
    at.formed |= tauDerivativeSum;
    return at.S;
}

double FusedModel::pressure(double rho) const {
    formAtDensity(rho);
    return PropertyFormulas::pressure(T, at.delta, alphaR_d());
}

// A pressure call at the same rho leaves alphaR_d kept, so only alphaR_dd is new work here.
double FusedModel::pressureSlope(double rho) const {
    formAtDensity(rho);
    return PropertyFormulas::pressureSlope(T, at.delta, deltaPower(2), alphaR_d(), alphaR_dd());
}

double FusedModel::entropy(double rho) const {
    formAtDensity(rho);
    return PropertyFormulas::entropy(tau, tauDerivativeTotal(), alphaTotal());
}

// formAtDensity has already run, so the pressure relation is applied directly. The one alphaTotal
// result feeds both the entropy and the Helmholtz energy. The order of the three sums does not
// change their values, since each is kept once formed.
double FusedModel::enthalpy(double rho) const {
    formAtDensity(rho);
    const double A = alphaTotal();
    const double p = PropertyFormulas::pressure(T, at.delta, alphaR_d());
    const double s = PropertyFormulas::entropy(tau, tauDerivativeTotal(), A);
    return PropertyFormulas::enthalpy(rho, T, p, PropertyFormulas::helmholtz(T, A), s);
}

// The compressibility factor p / (rho R T) reaches alphaR_d through the pressure relation, so at a
// rho whose pressure was just asked it forms no new sum.
double FusedModel::compressibility(double rho) const {
    formAtDensity(rho);
    return PropertyFormulas::compressibility(rho, T, PropertyFormulas::pressure(T, at.delta, alphaR_d()));
}

}  // namespace korva
