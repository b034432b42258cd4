// Every row of the engine's derivative sums (the scaled form of
// fluid/helmholtz_terms.h) against the same row of the reference's plain
// form (tests/reference), term by term, at every order the engine forms.
// Where the reference has no routine of its own (second and third tau
// derivatives, mixed ones), its tau derivative is differenced in tau.

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fluid/constants.h"
#include "states/reduced_helmholtz.h"
#include "states/third_derivatives.h"
#include "tests/check_values.h"
#include "tests/reference/helmholtz.h"

using namespace korva;

namespace {

// One row's orders as the engine adds them to its sums.
struct EngineRow {
    TermDerivatives upToSecond;
    TermThirdDerivatives third;
    // How large the row's rounding may be: the term (times the size of the
    // exponent it is the exponential of, which its rounding grows with) times
    // its slopes' sizes, one factor per order in delta and in tau.
    double term;
    double densitySize;
    double tauSize;
};

std::array<EngineRow, ResidualCoefficients::rows> engineRows(const TemperatureTerms& tt,
                                                             const DensityTerms& dt) {
    std::array<EngineRow, ResidualCoefficients::rows> rows{};
    forEachResidualTerm(tt, dt, [&](int k, double term, const HelmholtzTerms::FactorSlopes& s) {
        const HelmholtzTerms::FactorSlopes ts = HelmholtzTerms::tauSlopesOfRow(k, tt.tau);
        rows[k] = {termDerivativesOf(tt, k, term, s), termThirdDerivativesOf(tt.tau, k, term, s),
                   std::fabs(term) * (1.0 + std::fabs(std::log(std::fabs(term)))),
                   1.0 + std::fabs(s.first) + s.power + std::fabs(s.bend),
                   1.0 + std::fabs(ts.first) + ts.power + std::fabs(ts.bend)};
    });
    return rows;
}

// d/dtau and d2/dtau2 of f by five-point differences.
double slopeInTau(const std::function<double(double)>& f, double tau, double h) {
    return (f(tau - 2.0 * h) - 8.0 * f(tau - h) + 8.0 * f(tau + h) - f(tau + 2.0 * h)) / (12.0 * h);
}
double curvatureInTau(const std::function<double(double)>& f, double tau, double h) {
    return (-f(tau - 2.0 * h) + 16.0 * f(tau - h) - 30.0 * f(tau) + 16.0 * f(tau + h) -
            f(tau + 2.0 * h)) /
           (12.0 * h * h);
}

struct Order {
    const char* name;
    int inDelta;
    int inTau;
    double engine;
    double reference;
    double tolerance;  // relative to the row's size at this order
};

}  // namespace

TEST(HelmholtzRows, EveryRowAndOrderAgreesWithTheReference) {
    // Densities from the dilute gas to the compressed liquid, temperatures from
    // the triple point to the supercritical, through the critical point.
    const double deltas[] = {1e-4, 0.02, 0.3, 1.0, 1.9, 2.8, 3.4};
    const double temperatures[] = {170.0, 250.0, 350.0, 430.0, FluidConstants::Tc, 460.0, 600.0};
    for (const double T : temperatures) {
        const TemperatureTerms tt = temperatureTermsOf(T);
        const double tau = tt.tau;
        for (const double delta : deltas) {
            const std::array<EngineRow, ResidualCoefficients::rows> rows =
                engineRows(tt, densityTermsOf(delta));
            for (int k = 0; k < ResidualCoefficients::rows; ++k) {
                const auto ref = [k, delta](RowDerivative which) {
                    return [which, k, delta](double x) { return residualRow(which, k, delta, x); };
                };
                const EngineRow& row = rows[k];
                // A step the row's tau factor changes little over.
                const double h = 1e-3 * tau / row.tauSize;
                const double d2 = delta * delta;
                const double t2 = tau * tau;
                const Order orders[] = {
                    {"term", 0, 0, row.upToSecond.value, ref(RowDerivative::term)(tau), 1e-14},
                    {"d", 1, 0, row.upToSecond.d, delta * ref(RowDerivative::d)(tau), 1e-14},
                    {"dd", 2, 0, row.upToSecond.dd, d2 * ref(RowDerivative::dd)(tau), 1e-14},
                    {"ddd", 3, 0, row.third.ddd, d2 * delta * ref(RowDerivative::ddd)(tau), 1e-14},
                    {"t", 0, 1, row.upToSecond.t, tau * ref(RowDerivative::t)(tau), 1e-14},
                    {"tt", 0, 2, row.upToSecond.tt, t2 * slopeInTau(ref(RowDerivative::t), tau, h),
                     1e-12},
                    {"dt", 1, 1, row.upToSecond.dt,
                     delta * tau * slopeInTau(ref(RowDerivative::d), tau, h), 1e-12},
                    {"ddt", 2, 1, row.third.ddt,
                     d2 * tau * slopeInTau(ref(RowDerivative::dd), tau, h), 1e-12},
                    {"dtt", 1, 2, row.third.dtt,
                     delta * t2 * curvatureInTau(ref(RowDerivative::d), tau, h), 1e-9},
                    {"ttt", 0, 3, row.third.ttt,
                     t2 * tau * curvatureInTau(ref(RowDerivative::t), tau, h), 1e-9},
                };
                for (const Order& order : orders) {
                    const double size = row.term * std::pow(row.densitySize, order.inDelta) *
                                        std::pow(row.tauSize, order.inTau);
                    EXPECT_LE(std::fabs(order.engine - order.reference), order.tolerance * size)
                        << "row " << k << ", " << order.name << " at T " << T << ", delta " << delta
                        << ": engine " << show(order.engine) << ", reference "
                        << show(order.reference);
                }
            }
            // The ideal part's tau derivatives, the same way; its differences
            // err more (the fifth and sixth derivatives of (c0 - 1) ln tau).
            const double h = 1e-3 * tau;
            const auto ideal_t = [delta](double x) { return alpha0_t(delta, x); };
            const double t2 = tau * tau;
            const ReducedThirdDerivatives q = reducedThirdDerivativesOf(tt, densityTermsOf(delta));
            const double idealSize = std::fabs(tt.tauAlpha0_t) + std::fabs(tt.tau2Alpha0_tt);
            EXPECT_LE(std::fabs(tt.tauAlpha0_t - tau * alpha0_t(delta, tau)), 1e-14 * idealSize);
            EXPECT_LE(std::fabs(tt.tau2Alpha0_tt - t2 * slopeInTau(ideal_t, tau, h)),
                      1e-10 * idealSize)
                << "at T " << T;
            EXPECT_LE(std::fabs(q.tau3Alpha0_ttt - t2 * tau * curvatureInTau(ideal_t, tau, h)),
                      1e-8 * idealSize)
                << "at T " << T;
        }
    }
}
