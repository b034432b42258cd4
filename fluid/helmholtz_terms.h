#pragma once

#include "fluid/coefficients.h"
#include "fluid/constants.h"

// Each term of the reduced Helmholtz energy and its derivatives, from powers
// and exponentials the caller has already formed: every evaluator goes
// through these, so each formula exists in one place. The grouping by
// parentheses is the rounding order: keep it.
//
// Two forms, each with its own users:
// - the plain form, up to the second delta derivative and the first tau
//   derivative: the fused evaluation and the test-only reference;
//   pd   delta^d, delta^(d-1), ... as the derivative needs
//   pt   tau^t, or tau^(t-1) for the tau derivative
// - the scaled form, to the third derivatives in delta and tau: the converged
//   engine (states/reduced_helmholtz.*, states/third_derivatives.*), where
//   each factor of a term is known by the slopes of its logarithm.
namespace korva::HelmholtzTerms {

// A row's integer exponents d and l, as the doubles every term takes.
inline double dOf(int k) { return static_cast<double>(ResidualCoefficients::d[k]); }
inline double lOf(int k) { return static_cast<double>(ResidualCoefficients::l[k]); }

// A family's sum in the plain form: from 0, one row at a time, in increasing
// k. The order of the additions is part of the rounding too, so those
// evaluators all sum here (the engine's one walk is forEachResidualTerm).
template <class Term>
double sumRows(int begin, int end, Term term) {
    double sum = 0.0;
    for (int k = begin; k < end; ++k) {
        sum += term(k);
    }
    return sum;
}

// Polynomial family: n * delta^d * tau^t.
inline double poly(double n, double pd, double pt) { return (pd * n) * pt; }
inline double poly_d(double n, double d, double pd1, double pt) { return (pd1 * (d * n)) * pt; }
inline double poly_dd(double n, double d, double pd2, double pt) {
    return (pd2 * ((d * n) * (d - 1.0))) * pt;
}
inline double poly_t(double n, double t, double pd, double pt1) { return (pd * (t * n)) * pt1; }

// Exponential family: n * delta^d * tau^t * E with D = delta^l, E = exp(-D).
inline double exp0(double n, double pd, double pt, double E) { return E * ((pd * n) * pt); }
inline double exp_d(double n, double d, double l, double pd1, double pt, double D, double E) {
    return (((pd1 * n) * pt) * (d - D * l)) * E;
}
inline double expBracket2(double d, double l, double D, double d2, double l2, double D2) {
    return d2 - d - 2.0 * d * l * D - l2 * D + l * D + l2 * D2;
}
inline double exp_dd(double n, double pd2, double pt, double B2, double E) {
    return (B2 * ((pd2 * n) * pt)) * E;
}
inline double exp_t(double n, double t, double pd, double pt1, double E) {
    return E * ((pd * (t * n)) * pt1);
}

// Gaussian family: n * delta^d * tau^t * G,
// G = exp(-eta (delta - eps)^2 - beta (tau - gamma)^2), the squares by pow.
inline double gauss0(double n, double pd, double pt, double G) { return G * ((pd * n) * pt); }
inline double gauss_d(double n, double d, double eta, double eps, double delta, double pd1,
                      double pt, double G) {
    return G * (((pd1 * n) * pt) * (d - 2.0 * eta * delta * (delta - eps)));
}
// x2..x6 are pow(x, 2)..pow(x, 6) of the named quantity.
inline double gaussBracket2(double d, double eta, double eps, double delta, double d2,
                            double eta2, double eps2, double delta2, double delta3,
                            double delta4) {
    return d2 - d - 4.0 * d * eta * delta2 + 4.0 * d * eta * delta * eps - 2.0 * eta * delta2 +
           4.0 * eta2 * delta4 - 8.0 * eta2 * delta3 * eps + 4.0 * eta2 * delta2 * eps2;
}
inline double gauss_dd(double n, double pd2, double pt, double C2, double G) {
    return G * (C2 * ((pd2 * n) * pt));
}
inline double gauss_t(double n, double t, double beta, double gamma, double tau, double pd,
                      double pt1, double G) {
    return G * (((pd * n) * pt1) * (t - 2.0 * beta * tau * (tau - gamma)));
}
// The exponent: the negated product eta (delta - eps)^2, minus beta (tau - gamma)^2.
inline double gaussExponent(double eta, double beta, double deltaShift2, double tauShift2) {
    return -(eta * deltaShift2) - beta * tauShift2;
}

// The scaled form. A term is n * delta^d exp(g(delta)) * tau^t exp(h(tau)),
// and the engine wants x^i d^i/dx^i of it over the term (x = delta or tau).
// Each factor f = x^a exp(phi) is known by its logarithm's scaled slopes:
//   x (ln f)' = first = a + x phi'
//   x^2 (ln f)'' = -power - bend, with power = a and bend = -x^2 phi''
//   x^3 (ln f)''' = third = 2 a + x^3 phi'''
struct FactorSlopes {
    double first;
    double power;
    double bend;
    double third;
};

// A power alone: the polynomial rows' delta^d, the tau^t of the rows
// without a Gaussian.
constexpr FactorSlopes powerSlopes(double a) { return {a, a, 0.0, 2.0 * a}; }
// delta^d exp(-delta^l), D = delta^l.
inline FactorSlopes expDensitySlopes(double d, double l, double D) {
    return {d - l * D, d, l * (l - 1.0) * D, 2.0 * d - l * (l - 1.0) * (l - 2.0) * D};
}
// delta^d exp(-eta (delta - eps)^2), delta2 = delta * delta.
inline FactorSlopes gaussDensitySlopes(double d, double eta, double eps, double delta,
                                       double delta2) {
    return {d - 2.0 * eta * delta * (delta - eps), d, 2.0 * eta * delta2, 2.0 * d};
}
// tau^t exp(-beta (tau - gamma)^2).
inline FactorSlopes gaussTauSlopes(double t, double beta, double gamma, double tau) {
    return {t - 2.0 * beta * tau * (tau - gamma), t, 2.0 * beta * (tau * tau), 2.0 * t};
}
// Row k's tau factor.
inline FactorSlopes tauSlopesOfRow(int k, double tau) {
    const double t = ResidualCoefficients::t[k];
    if (k < ResidualCoefficients::gaussBegin) {
        return powerSlopes(t);
    }
    return gaussTauSlopes(t, ResidualCoefficients::beta[k], ResidualCoefficients::gamma[k], tau);
}

// x^2 f''/f as the first and second derivative sums round it: a power of
// tau as a (a - 1), the rounding those sums have always had; every density
// factor by the general form (for a power, an integer d of 1..4, it is
// d (d - 1) exactly).
constexpr double powerSecond(double a) { return a * (a - 1.0); }
inline double factorSecond(const FactorSlopes& s) {
    return s.first * s.first - s.power - s.bend;
}

// The factor's three scaled derivatives over it, as the third derivative
// sums form them: x f'/f = P1, x^2 f''/f = P2 + P1^2,
// x^3 f'''/f = P3 + 3 P1 P2 + P1^3, P the logarithm's slopes. That second is
// factorSecond's quantity rounded another way; both stay, as the answers
// have always been rounded.
struct ScaledFactor {
    double first;
    double second;
    double third;
};
inline ScaledFactor scaledFactorOf(const FactorSlopes& s) {
    const double P1 = s.first;
    const double P2 = -s.power - s.bend;
    return {P1, P2 + P1 * P1, s.third + 3.0 * P1 * P2 + P1 * (P1 * P1)};
}

// Family totals: exponential, then polynomial, then Gaussian.
inline double total(double expSum, double polySum, double gaussSum) {
    return (expSum + polySum) + gaussSum;
}

// Ideal part, from E0 = exp(idealExponent(tau)) and the logarithms the caller formed.
inline double idealExponent(double tau) {
    return -(IdealCoefficients::u * tau) / FluidConstants::Tc;
}
inline double ideal(double tau, double logDelta, double logTau, double logOneMinusE0) {
    namespace IC = IdealCoefficients;
    return ((logDelta + (IC::a2 * tau + IC::a1)) + (IC::c0 - 1.0) * logTau) +
           IC::v * logOneMinusE0;
}
inline double ideal_t(double tau, double E0) {
    namespace IC = IdealCoefficients;
    return ((IC::c0 - 1.0) / tau + IC::a2) +
           (((IC::u * IC::v) * E0) / FluidConstants::Tc) / (1.0 - E0);
}
// tau^2 alpha0_tt and tau^3 alpha0_ttt, with x = u / T = u tau / Tc and
// E0 = exp(-x).
inline double idealTau2_tt(double T, double E0) {
    namespace IC = IdealCoefficients;
    const double x = IC::u / T;
    const double oneLessE0 = 1.0 - E0;
    return -(IC::c0 - 1.0) - IC::v * (x * x) * E0 / (oneLessE0 * oneLessE0);
}
inline double idealTau3_ttt(double T, double E0) {
    namespace IC = IdealCoefficients;
    const double x = IC::u / T;
    const double oneLessE0 = 1.0 - E0;
    return 2.0 * (IC::c0 - 1.0) +
           IC::v * (x * x * x) * E0 * (1.0 + E0) / (oneLessE0 * oneLessE0 * oneLessE0);
}

}  // namespace korva::HelmholtzTerms
