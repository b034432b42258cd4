/*
 * Sums the residual part of the reduced Helmholtz energy for the reference checks, with the ideal
 * part taken from HelmholtzTerms. Each of the three families (polynomial, exponential, Gaussian)
 * has one function per derivative that reads row k from ResidualCoefficients, builds the row's
 * powers and factors, and passes them to a HelmholtzTerms formula. The family sums run sumRows
 * over the index ranges polyBegin..expBegin, expBegin..gaussBegin and gaussBegin..end, and the
 * alphaR totals combine the three family sums. The third delta derivatives come from local
 * formulas instead of HelmholtzTerms. residualRow evaluates a single row, so each term can be
 * compared on its own.
 */
#include "tests/reference/helmholtz.h"

#include <cmath>

#include "fluid/coefficients.h"
#include "fluid/constants.h"
#include "fluid/helmholtz_terms.h"

namespace korva {

// The reference evaluation: every routine forms all powers of every row
// afresh, with pow, and sums its own rows from 0 in increasing k.

using HelmholtzTerms::dOf;
using HelmholtzTerms::lOf;
using HelmholtzTerms::sumRows;
using std::exp;
using std::log;
using std::pow;

namespace {

// The third delta derivative of each family's term: only the reference
// forms it in this plain form (the engine forms its scaled form from each
// factor's slopes), so the two are independent checks of each other.
double poly_ddd(double n, double d, double pd3, double pt) {
    // Gives n·d(d-1)(d-2)·delta^(d-3)·tau^t, where pd3 is delta^(d-3) and pt is tau^t. The
    // brackets fix the order of rounding, and regrouping them can change the last bits.
    return (pd3 * (((d * n) * (d - 1.0)) * (d - 2.0))) * pt;
}
// The bracket that, multiplied by n·delta^(d-3)·tau^t·exp(-delta^l), gives the third delta
// derivative of an exponential row. D is delta^l, and the squares and cubes are passed in so that
// the caller forms them (here with pow).
double expBracket3(double d, double l, double D, double d2, double d3, double l2,
                   double l3, double D2, double D3) {
    return d3 - 3.0 * d2 - 3.0 * d2 * l * D + 2.0 * d + 6.0 * d * l * D - 3.0 * d * l2 * D +
           3.0 * d * l2 * D2 - l3 * D + 3.0 * l2 * D + 3.0 * l3 * D2 - 2.0 * l * D -
           3.0 * l2 * D2 - l3 * D3;
}
// Multiplies the bracket by n·delta^(d-3)·tau^t and the exponential factor E = exp(-delta^l) in
// this fixed grouping.
double exp_ddd(double n, double pd3, double pt, double B3, double E) {
    return (B3 * ((pd3 * n) * pt)) * E;
}
// The bracket that, multiplied by n·delta^(d-3)·tau^t·G, gives the third delta derivative of a
// Gaussian row. delta^2 to delta^6 are passed in so that a sum can form them once for all its
// rows.
double gaussBracket3(double d, double eta, double eps, double delta, double d2, double d3,
                     double eta2, double eta3, double eps2, double eps3, double delta2,
                     double delta3, double delta4, double delta5, double delta6) {
    return d3 - 3.0 * d2 - 6.0 * d2 * eta * delta2 + 6.0 * d2 * eta * delta * eps + 2.0 * d -
           6.0 * d * eta * delta * eps + 12.0 * d * eta2 * delta4 -
           24.0 * d * eta2 * delta3 * eps + 12.0 * d * eta2 * delta2 * eps2 +
           12.0 * eta2 * delta4 - 12.0 * eta2 * delta3 * eps - 8.0 * eta3 * delta6 +
           24.0 * eta3 * delta5 * eps - 24.0 * eta3 * delta4 * eps2 + 8.0 * eta3 * delta3 * eps3;
}
// Multiplies the bracket by n·delta^(d-3)·tau^t and the Gaussian factor G.
double gauss_ddd(double n, double pd3, double pt, double C3, double G) {
    return G * (C3 * ((pd3 * n) * pt));
}

}  // namespace

// E0 is the exponential of idealExponent(tau); log(delta) needs delta > 0 and log(1 - E0) stays
// finite only while E0 < 1.
double alpha0(double delta, double tau) {
    const double E0 = exp(HelmholtzTerms::idealExponent(tau));
    return HelmholtzTerms::ideal(tau, log(delta), log(tau), log(1.0 - E0));
}

// delta is unused because the ideal part's tau derivative depends on tau alone.
double alpha0_t(double /*delta*/, double tau) {
    return HelmholtzTerms::ideal_t(tau, exp(HelmholtzTerms::idealExponent(tau)));
}

// n·delta^d·tau^t, with d taken from dOf(k) and t from the coefficient table.
static double rowPoly(int k, double delta, double tau) {
    return HelmholtzTerms::poly(ResidualCoefficients::n[k], pow(delta, dOf(k)), pow(tau, ResidualCoefficients::t[k]));
}

double arPoly(double delta, double tau) {
    return sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) { return rowPoly(k, delta, tau); });
}

// The delta derivative lowers the power to d - 1 and passes d as the factor.
static double rowPoly_d(int k, double delta, double tau) {
    const double d = dOf(k);
    return HelmholtzTerms::poly_d(ResidualCoefficients::n[k], d, pow(delta, d - 1.0), pow(tau, ResidualCoefficients::t[k]));
}

double arPoly_d(double delta, double tau) {
    return sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) { return rowPoly_d(k, delta, tau); });
}

static double rowPoly_dd(int k, double delta, double tau) {
    const double d = dOf(k);
    return HelmholtzTerms::poly_dd(ResidualCoefficients::n[k], d, pow(delta, d - 2.0), pow(tau, ResidualCoefficients::t[k]));
}

double arPoly_dd(double delta, double tau) {
    return sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) { return rowPoly_dd(k, delta, tau); });
}

// The only polynomial derivative formed by the local formula instead of by HelmholtzTerms.
static double rowPoly_ddd(int k, double delta, double tau) {
    const double d = dOf(k);
    return poly_ddd(ResidualCoefficients::n[k], d, pow(delta, d - 3.0), pow(tau, ResidualCoefficients::t[k]));
}

double arPoly_ddd(double delta, double tau) {
    return sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) { return rowPoly_ddd(k, delta, tau); });
}

// The tau derivative lowers tau's power to t - 1 and passes t as the factor.
static double rowPoly_t(int k, double delta, double tau) {
    const double t = ResidualCoefficients::t[k];
    return HelmholtzTerms::poly_t(ResidualCoefficients::n[k], t, pow(delta, dOf(k)), pow(tau, t - 1.0));
}

double arPoly_t(double delta, double tau) {
    return sumRows(ResidualCoefficients::polyBegin, ResidualCoefficients::expBegin, [&](int k) { return rowPoly_t(k, delta, tau); });
}

// Each exponential row carries the factor exp(-delta^l), with l taken from lOf(k).
static double rowExp(int k, double delta, double tau) {
    const double E = exp(-pow(delta, lOf(k)));
    return HelmholtzTerms::exp0(ResidualCoefficients::n[k], pow(delta, dOf(k)), pow(tau, ResidualCoefficients::t[k]), E);
}

double arExp(double delta, double tau) {
    return sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) { return rowExp(k, delta, tau); });
}

// D = delta^l is formed once and used both inside the derivative and in E.
static double rowExp_d(int k, double delta, double tau) {
    const double d = dOf(k);
    const double l = lOf(k);
    const double D = pow(delta, l);
    const double E = exp(-D);
    return HelmholtzTerms::exp_d(ResidualCoefficients::n[k], d, l, pow(delta, d - 1.0), pow(tau, ResidualCoefficients::t[k]), D, E);
}

double arExp_d(double delta, double tau) {
    return sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) { return rowExp_d(k, delta, tau); });
}

static double rowExp_dd(int k, double delta, double tau) {
    const double d = dOf(k);
    const double l = lOf(k);
    const double D = pow(delta, l);
    const double E = exp(-D);
    // The second-derivative bracket gets d^2, l^2 and D^2 through pow, like every other power in
    // this reference.
    const double B2 = HelmholtzTerms::expBracket2(d, l, D, pow(d, 2.0), pow(l, 2.0), pow(D, 2.0));
    return HelmholtzTerms::exp_dd(ResidualCoefficients::n[k], pow(delta, d - 2.0), pow(tau, ResidualCoefficients::t[k]), B2, E);
}

double arExp_dd(double delta, double tau) {
    return sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) { return rowExp_dd(k, delta, tau); });
}

static double rowExp_ddd(int k, double delta, double tau) {
    const double d = dOf(k);
    const double l = lOf(k);
    const double D = pow(delta, l);
    const double E = exp(-D);
    // Cubes are formed with pow(x, 3.0) instead of by multiplying, to keep the reference
    // independent of how the engine forms them.
    const double B3 = expBracket3(d, l, D, pow(d, 2.0), pow(d, 3.0), pow(l, 2.0),
                                      pow(l, 3.0), pow(D, 2.0), pow(D, 3.0));
    return exp_ddd(ResidualCoefficients::n[k], pow(delta, d - 3.0), pow(tau, ResidualCoefficients::t[k]), B3, E);
}

double arExp_ddd(double delta, double tau) {
    return sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) { return rowExp_ddd(k, delta, tau); });
}

static double rowExp_t(int k, double delta, double tau) {
    const double t = ResidualCoefficients::t[k];
    const double E = exp(-pow(delta, lOf(k)));
    return HelmholtzTerms::exp_t(ResidualCoefficients::n[k], t, pow(delta, dOf(k)), pow(tau, t - 1.0), E);
}

double arExp_t(double delta, double tau) {
    return sumRows(ResidualCoefficients::expBegin, ResidualCoefficients::gaussBegin, [&](int k) { return rowExp_t(k, delta, tau); });
}

namespace {

// The Gaussian factor is recomputed for each row in each routine, with (delta - epsilon)^2 and
// (tau - gamma)^2 formed by pow; nothing is cached across calls.
double gaussFactor(int k, double delta, double tau) {
    return exp(HelmholtzTerms::gaussExponent(ResidualCoefficients::eta[k], ResidualCoefficients::beta[k], pow(delta - ResidualCoefficients::epsilon[k], 2.0),
                                 pow(tau - ResidualCoefficients::gamma[k], 2.0)));
}

}  // namespace

static double rowGauss(int k, double delta, double tau) {
    const double G = gaussFactor(k, delta, tau);
    return HelmholtzTerms::gauss0(ResidualCoefficients::n[k], pow(delta, dOf(k)), pow(tau, ResidualCoefficients::t[k]), G);
}

double arGauss(double delta, double tau) {
    return sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) { return rowGauss(k, delta, tau); });
}

static double rowGauss_d(int k, double delta, double tau) {
    const double d = dOf(k);
    const double G = gaussFactor(k, delta, tau);
    // gauss_d also gets delta and epsilon because the slope of the Gaussian exponent depends on
    // delta - epsilon, not on delta^(d-1) alone.
    return HelmholtzTerms::gauss_d(ResidualCoefficients::n[k], d, ResidualCoefficients::eta[k], ResidualCoefficients::epsilon[k], delta, pow(delta, d - 1.0),
                       pow(tau, ResidualCoefficients::t[k]), G);
}

double arGauss_d(double delta, double tau) {
    return sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) { return rowGauss_d(k, delta, tau); });
}

// The powers of delta are formed once per sum, as arGauss_dd forms them.
static double rowGauss_dd(int k, double delta, double tau, double delta2, double delta3,
                          double delta4) {
    const double d = dOf(k);
    const double eta = ResidualCoefficients::eta[k];
    const double eps = ResidualCoefficients::epsilon[k];
    const double G = gaussFactor(k, delta, tau);
    const double C2 = HelmholtzTerms::gaussBracket2(d, eta, eps, delta, pow(d, 2.0), pow(eta, 2.0),
                                                    pow(eps, 2.0), delta2, delta3, delta4);
    return HelmholtzTerms::gauss_dd(ResidualCoefficients::n[k], pow(delta, d - 2.0), pow(tau, ResidualCoefficients::t[k]), C2, G);
}

// The single-row form used by residualRow forms the same powers with pow that arGauss_dd shares,
// so one row gives the same bits whether it is evaluated alone or inside the sum.
static double rowGauss_dd(int k, double delta, double tau) {
    return rowGauss_dd(k, delta, tau, pow(delta, 2.0), pow(delta, 3.0), pow(delta, 4.0));
}

double arGauss_dd(double delta, double tau) {
    const double delta2 = pow(delta, 2.0);
    const double delta3 = pow(delta, 3.0);
    const double delta4 = pow(delta, 4.0);
    return sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) {
        return rowGauss_dd(k, delta, tau, delta2, delta3, delta4);
    });
}

// Only power[2] to power[6] are read; the caller fills them through powersOf.
static double rowGauss_ddd(int k, double delta, double tau, const double (&power)[7]) {
    const double d = dOf(k);
    const double eta = ResidualCoefficients::eta[k];
    const double eps = ResidualCoefficients::epsilon[k];
    const double G = gaussFactor(k, delta, tau);
    const double C3 = gaussBracket3(d, eta, eps, delta, pow(d, 2.0), pow(d, 3.0), pow(eta, 2.0),
                                    pow(eta, 3.0), pow(eps, 2.0), pow(eps, 3.0), power[2], power[3],
                                    power[4], power[5], power[6]);
    return gauss_ddd(ResidualCoefficients::n[k], pow(delta, d - 3.0), pow(tau, ResidualCoefficients::t[k]), C3, G);
}

// delta^2 .. delta^6 (the first two entries unused).
static void powersOf(double delta, double (&power)[7]) {
    // Starts at 2, so power[0] and power[1] keep the zeros from the callers' initializers.
    for (int i = 2; i <= 6; ++i) {
        power[i] = pow(delta, static_cast<double>(i));
    }
}

// Like the second-derivative row above, this forms its own powers so that a single row matches its
// share of arGauss_ddd bit for bit.
static double rowGauss_ddd(int k, double delta, double tau) {
    double power[7] = {};
    powersOf(delta, power);
    return rowGauss_ddd(k, delta, tau, power);
}

// The powers of delta are formed once and captured by reference for every Gaussian row of the sum.
double arGauss_ddd(double delta, double tau) {
    double power[7] = {};
    powersOf(delta, power);
    return sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end,
                   [&](int k) { return rowGauss_ddd(k, delta, tau, power); });
}

static double rowGauss_t(int k, double delta, double tau) {
    const double t = ResidualCoefficients::t[k];
    const double G = gaussFactor(k, delta, tau);
    return HelmholtzTerms::gauss_t(ResidualCoefficients::n[k], t, ResidualCoefficients::beta[k], ResidualCoefficients::gamma[k], tau, pow(delta, dOf(k)),
                       pow(tau, t - 1.0), G);
}

double arGauss_t(double delta, double tau) {
    return sumRows(ResidualCoefficients::gaussBegin, ResidualCoefficients::end, [&](int k) { return rowGauss_t(k, delta, tau); });
}

// All four totals pass the family sums in the same order, so each total is rounded the same way;
// floating-point addition is not associative, so reordering them would shift the low bits.
double alphaR(double delta, double tau) {
    return HelmholtzTerms::total(arExp(delta, tau), arPoly(delta, tau), arGauss(delta, tau));
}

double alphaR_d(double delta, double tau) {
    return HelmholtzTerms::total(arExp_d(delta, tau), arPoly_d(delta, tau), arGauss_d(delta, tau));
}

double alphaR_dd(double delta, double tau) {
    return HelmholtzTerms::total(arExp_dd(delta, tau), arPoly_dd(delta, tau), arGauss_dd(delta, tau));
}

double alphaR_ddd(double delta, double tau) {
    return HelmholtzTerms::total(arExp_ddd(delta, tau), arPoly_ddd(delta, tau), arGauss_ddd(delta, tau));
}

// Only the entropy uses the tau total; it adds alpha0_t between the
// polynomial and exponential parts itself, so this total is the plain sum.
double alphaR_t(double delta, double tau) {
    // Grouped as (polynomial + exponential) + Gaussian, unlike the totals above.
    return (arPoly_t(delta, tau) + arExp_t(delta, tau)) + arGauss_t(delta, tau);
}

// Picks the row's family from where k falls among the range boundaries, then its derivative column
// from the enum.
double residualRow(RowDerivative which, int k, double delta, double tau) {
    using Row = double (*)(int, double, double);
    // Columns as RowDerivative: the term, _d, _dd, _ddd, _t.
    static constexpr Row poly[] = {rowPoly, rowPoly_d, rowPoly_dd, rowPoly_ddd, rowPoly_t};
    static constexpr Row exponential[] = {rowExp, rowExp_d, rowExp_dd, rowExp_ddd, rowExp_t};
    static constexpr Row gauss[] = {rowGauss, rowGauss_d, rowGauss_dd, rowGauss_ddd, rowGauss_t};
    // k below expBegin selects the polynomial table and k below gaussBegin the exponential table;
    // every other k selects the Gaussian table.
    const Row* family = k < ResidualCoefficients::expBegin     ? poly
                        : k < ResidualCoefficients::gaussBegin ? exponential
                                                               : gauss;
    // The enum's order gives the columns: term 0, d 1, dd 2, ddd 3, t 4.
    return family[static_cast<int>(which)](k, delta, tau);
}

}  // namespace korva
