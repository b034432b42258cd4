#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "states/partial_derivatives.h"
#include "states/state.h"
#include "states/two_phase_derivatives.h"
#include "tests/check_values.h"

using namespace korva;

// The partial derivatives against the thermodynamic identities every state
// obeys: the fundamental relations (dh/ds)_p = T and their kin, which tie
// each variable's slopes to those of T, p, v and s; the Maxwell relations;
// cp/cv = kappa_T/kappa_s; the cyclic rule; and the engine's own cp, cv, w
// and Joule-Thomson coefficient, which it forms by other formulas.

namespace {

using V = StateVariable;
constexpr double eps = std::numeric_limits<double>::epsilon();
constexpr int singlePhaseVariables = 8;

// A liquid's pressure is given back as the input, held apart from the
// density's, a small difference of large terms; the relations are those of
// the equation at (T, rho), so the pressure they hold to is the density's.

// States from several input pairs over the range: liquid, vapour, dense and
// dilute, supercritical, extrapolated, both saturated phases, and close to the
// critical point.
std::vector<State> statesOverTheRange() {
    std::vector<State> states = {
        stateOfTP(170.0, 100.0),    stateOfTP(250.0, 30000.0), stateOfTP(300.0, 1e-3),
        stateOfTP(400.0, 500.0),    stateOfTP(450.0, 4000.0),  stateOfTP(900.0, 50000.0),
        stateOfPH(2000.0, 450.0),   stateOfPS(10.0, 1.8),      stateOfTD(441.0, 250.0),
        stateOfTD(442.5, 290.0),    stateOfTD(600.0, 500.0),   stateOfTX(300.0, 0.0),
        stateOfTX(300.0, 1.0),      stateOfPX(1800.0, 0.0),    stateOfPX(1800.0, 1.0),
    };
    for (const State& s : states) {
        EXPECT_TRUE(s.status == Status::ok || s.status == Status::extrapolated)
            << "no state at T " << s.T << " K";
    }
    return states;
}

std::string where(const State& s) {
    char text[120];
    std::snprintf(text, sizeof text, "T %.17g K, rho %.17g kg/m3, %s", s.T, s.rho, phaseText(s.phase));
    return text;
}

::testing::AssertionResult close(double actual, double expected, double tolerance) {
    if (std::fabs(actual - expected) <= tolerance * std::fabs(expected)) {
        return ::testing::AssertionSuccess();
    }
    char text[160];
    std::snprintf(text, sizeof text, "%.17g against %.17g, relative %.3g", actual, expected,
                  (actual - expected) / expected);
    return ::testing::AssertionFailure() << text;
}

double d(const State& s, V of, V by, V held) { return partialDerivativeOf(s, of, by, held); }

// How much the ratio of Jacobians amplifies one rounding of a slope: where
// a_T c_rho and a_rho c_T nearly cancel ((du/dv)_s = -p in a liquid at low
// pressure), the result keeps fewer digits than the slopes.
double conditionOf(const State& s, V of, V by, V held) {
    const StateSlopes slopes = stateSlopesOf(s.T, s.rho);
    const auto part = [&slopes](V x, V c) {
        const auto i = static_cast<std::size_t>(x), k = static_cast<std::size_t>(c);
        const double left = slopes.alongT[i] * slopes.alongSecond[k];
        const double right = slopes.alongSecond[i] * slopes.alongT[k];
        return (std::fabs(left) + std::fabs(right)) / std::fabs(left - right);
    };
    return part(of, held) + part(by, held);
}

// Each slope is a few sums of terms; near the critical point (dp/drho)_T is a
// small difference, which every derivative through it inherits.
double toleranceAt(const State& s) {
    const double slope = std::fabs(1.0 / (s.rho * s.compressibility * s.p));
    return 64.0 * eps * (1.0 + 1.0 / slope);
}

TEST(PartialDerivatives, FollowTheFundamentalRelations) {
    for (const State& s : statesOverTheRange()) {
        const double tol = toleranceAt(s);
        struct Row {
            const char* name;
            V of, by, held;
            double scale;  // the derivative times this is the expected value
            double expected;
        };
        const Row rows[] = {
            {"(dh/ds)_p = T", V::h, V::s, V::p, 1.0, s.T},
            {"(dh/dp)_s = v", V::h, V::p, V::s, 1.0, s.v},
            {"(du/ds)_v = T", V::u, V::s, V::v, 1.0, s.T},
            {"(du/dv)_s = -p", V::u, V::v, V::s, 1.0, -singlePhaseOfTD(s.T, s.rho).p},
            {"(dg/dT)_p = -s", V::g, V::T, V::p, 1.0, -s.s},
            {"(dg/dp)_T = v", V::g, V::p, V::T, 1.0, s.v},
            {"(dh/dT)_p = cp", V::h, V::T, V::p, 1.0, s.cp},
            {"(du/dT)_v = cv", V::u, V::T, V::v, 1.0, s.cv},
            {"(dT/dp)_h = Joule-Thomson", V::T, V::p, V::h, 1.0, s.jouleThomson},
            {"(drho/dp)_T", V::rho, V::p, V::T, 1.0, s.dRhoDp},
            {"1000 (dp/drho)_s = w^2", V::p, V::rho, V::s, 1000.0, s.w * s.w},
            {"-(1/v)(dv/dp)_T = kappa", V::v, V::p, V::T, -1.0 / s.v, s.compressibility},
            {"(1/v)(dv/dT)_p = beta", V::v, V::T, V::p, 1.0 / s.v, s.expansivity},
        };
        for (const Row& row : rows) {
            const double derivative = d(s, row.of, row.by, row.held);
            const double allowed = tol * conditionOf(s, row.of, row.by, row.held);
            EXPECT_TRUE(close(derivative * row.scale, row.expected, allowed))
                << row.name << ", " << where(s);
        }
    }
}

TEST(PartialDerivatives, FollowTheMaxwellRelationsAndTheHeatCapacityRatio) {
    for (const State& s : statesOverTheRange()) {
        const double tol = toleranceAt(s);
        EXPECT_TRUE(close(d(s, V::T, V::v, V::s), -d(s, V::p, V::s, V::v), tol)) << where(s);
        EXPECT_TRUE(close(d(s, V::T, V::p, V::s), d(s, V::v, V::s, V::p), tol)) << where(s);
        EXPECT_TRUE(close(d(s, V::s, V::v, V::T), d(s, V::p, V::T, V::v), tol)) << where(s);
        EXPECT_TRUE(close(d(s, V::s, V::p, V::T), -d(s, V::v, V::T, V::p), tol)) << where(s);
        const double cpOverCv = d(s, V::h, V::T, V::p) / d(s, V::u, V::T, V::v);
        const double kappaTOverKappaS = d(s, V::v, V::p, V::T) / d(s, V::v, V::p, V::s);
        EXPECT_TRUE(close(cpOverCv, kappaTOverKappaS, tol)) << where(s);
        EXPECT_TRUE(close(cpOverCv, s.cp / s.cv, tol)) << where(s);
    }
}

// (da/db)_c (db/dc)_a (dc/da)_b = -1 for every three distinct variables of a
// single phase (x is not one), but rho and v together fix each other and hold
// nothing apart.
TEST(PartialDerivatives, FollowTheCyclicRule) {
    for (const State& s : statesOverTheRange()) {
        for (int a = 0; a < singlePhaseVariables; ++a) {
            for (int b = 0; b < singlePhaseVariables; ++b) {
                for (int c = 0; c < singlePhaseVariables; ++c) {
                    const auto A = static_cast<V>(a), B = static_cast<V>(b), C = static_cast<V>(c);
                    const auto both = [](V x, V y) {
                        return (x == V::rho && y == V::v) || (x == V::v && y == V::rho);
                    };
                    if (a == b || b == c || a == c || both(A, B) || both(B, C) || both(A, C)) {
                        continue;
                    }
                    const double product = d(s, A, B, C) * d(s, B, C, A) * d(s, C, A, B);
                    EXPECT_TRUE(close(product, -1.0, 16.0 * eps))
                        << "variables " << a << ", " << b << ", " << c << ", " << where(s);
                }
            }
        }
    }
}

// One evaluation of a state's slopes answers each derivative with the bits
// of asking it alone, in one phase and in two.
TEST(PartialDerivatives, SharedSlopesAnswerTheSameBits) {
    for (const State& s : {stateOfPH(1000.0, 250.0), stateOfPH(100.0, 450.0), stateOfPH(500.0, 330.0)}) {
        const StateSlopes slopes = slopesOf(s);
        for (const auto& [of, by, held] : {std::tuple{V::rho, V::p, V::h}, std::tuple{V::rho, V::h, V::p},
                                           std::tuple{V::T, V::p, V::s}, std::tuple{V::u, V::v, V::T}}) {
            const double alone = d(s, of, by, held);
            const double shared = partialDerivative(slopes, of, by, held);
            EXPECT_TRUE(alone == shared || (std::isnan(alone) && std::isnan(shared))) << where(s);
        }
    }
}

// A one-phase state carries the slopes of its own evaluation, which its
// derivatives take: every pair's solver must leave them with the state (a
// state without them would be evaluated again, silently slower), and they
// must be the equation's at the state's (T, rho), not those of a density a
// solver moved on from. The fresh evaluation below starts from the state's
// mass density, a rounding away from the molar one the state was evaluated
// at, and the carried terms of a solver's last step agree with the direct
// ones to about an ulp; the residual slopes ((dh/drho)_T, (du/drho)_T) are
// small differences that amplify both: up to 9e-14 between them here. A
// slope from a step before the last (1e-8 away or more) misses by orders
// more.
TEST(PartialDerivatives, StatesCarryTheSlopesOfTheirOwnEvaluation) {
    const Saturation sat = saturationOfT(320.0);
    const State tp = stateOfTP(380.0, 3000.0);
    const std::vector<State> states = {
        tp,
        stateOfTP(300.0, 50.0),
        stateOfTP(700.0, 20000.0),
        stateOfPH(tp.p, tp.h),
        stateOfPS(tp.p, tp.s),
        stateOfTD(tp.T, tp.rho),
        stateOfTV(tp.T, tp.v),
        stateOfTH(tp.T, tp.h),
        stateOfTS(tp.T, tp.s),
        stateOfPD(tp.p, tp.rho),
        stateOfDU(tp.rho, tp.u),
        stateOfDH(tp.rho, tp.h),
        stateOfDS(tp.rho, tp.s),
        stateOfHS(tp.h, tp.s),
        stateOfTX(320.0, 0.0),
        stateOfPX(sat.p, 1.0),
        sat.liquid,
        sat.vapour,
    };
    for (const State& s : states) {
        const bool numbers = s.status == Status::ok || s.status == Status::extrapolated;
        ASSERT_TRUE(numbers && s.phase != Phase::twoPhase) << where(s);
        EXPECT_FALSE(std::isnan(s.dPdTAtRho) || std::isnan(s.dPdRhoAtT) || std::isnan(s.dHdTAtRho) ||
                     std::isnan(s.dHdRhoAtT) || std::isnan(s.dSdRhoAtT) || std::isnan(s.dUdRhoAtT))
            << "no slopes carried, " << where(s);
        const StateSlopes carried = slopesOf(s);
        const StateSlopes fresh = stateSlopesOf(s.T, s.rho);
        for (int k = 0; k < singlePhaseVariables; ++k) {
            EXPECT_TRUE(close(carried.alongT[k], fresh.alongT[k], 1e-12))
                << "along T, variable " << k << ", " << where(s);
            EXPECT_TRUE(close(carried.alongSecond[k], fresh.alongSecond[k], 1e-12))
                << "along rho, variable " << k << ", " << where(s);
        }
    }
    // A mixture carries none: its slopes are the line's.
    EXPECT_TRUE(std::isnan(stateOfTX(320.0, 0.5).dPdTAtRho));
}

TEST(PartialDerivatives, AreUndefinedWhereNoDerivativeExists) {
    const State mixture = stateOfTX(300.0, 0.5);
    ASSERT_EQ(mixture.phase, Phase::twoPhase);
    EXPECT_TRUE(std::isnan(d(mixture, V::h, V::T, V::p))) << "cp of a mixture";
    EXPECT_TRUE(std::isnan(d(mixture, V::rho, V::T, V::p)));
    EXPECT_TRUE(std::isnan(d(stateOfTP(300.0, 100.0), V::h, V::x, V::p))) << "x of a single phase";
    const State liquid = stateOfTP(300.0, 5000.0);
    EXPECT_TRUE(std::isnan(d(liquid, V::h, V::p, V::p))) << "with respect to what is held";
    EXPECT_TRUE(std::isnan(d(liquid, V::h, V::rho, V::v))) << "rho at constant v";
    EXPECT_EQ(d(liquid, V::h, V::p, V::h), 0.0);
    EXPECT_EQ(d(liquid, V::h, V::h, V::p), 1.0);
    EXPECT_TRUE(std::isnan(d(stateOfTP(100.0, 100.0), V::rho, V::p, V::h))) << "no state";
    EXPECT_TRUE(std::isnan(fundamentalDerivativeOf(mixture)));
}

// In two phases rho = 1/v as everywhere: a derivative that holds one and
// varies the other does not exist, and one of either at the other's constant
// is exactly 0, whatever the rounding of the mixture's slopes. Over the whole
// dome (200 temperatures x 50 fractions, the line's ends with X a letter).
TEST(TwoPhaseDerivatives, DensityAndVolumeFixEachOther) {
    constexpr V all[] = {V::T, V::p, V::rho, V::v, V::h, V::s, V::u, V::g, V::x};
    const auto pair = [](V one, V other) {
        return (one == V::rho && other == V::v) || (one == V::v && other == V::rho);
    };
    int undefined = 0, zeros = 0;
    for (int i = 0; i < 200; ++i) {
        const double T = 166.0 + (441.7 - 166.0) * i / 199.0;
        for (int k = 0; k < 50; ++k) {
            const double x = k / 49.0;
            const State s = stateOfTX(T, x);
            ASSERT_EQ(s.status, Status::ok) << "T " << show(T) << " K, x " << show(x);
            for (const V a : all) {
                for (const V b : all) {
                    for (const V c : all) {
                        // On the line's ends only what holds or varies X is the mixture's.
                        const bool throughX = a == V::x || b == V::x || c == V::x;
                        if (b == c || (!pair(b, c) && !pair(a, c)) || (!throughX && (x == 0.0 || x == 1.0))) {
                            continue;
                        }
                        const double value = d(s, a, b, c);
                        if (pair(b, c)) {
                            ++undefined;
                            EXPECT_TRUE(std::isnan(value))
                                << value << " for d" << static_cast<int>(a) << "/d" << static_cast<int>(b)
                                << " at " << where(s) << ", x " << show(x);
                        } else if (pair(a, c)) {
                            ++zeros;
                            EXPECT_EQ(value, 0.0) << "at " << where(s) << ", x " << show(x);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(undefined, 0);
    EXPECT_GT(zeros, 0);
}

// In a dilute gas Gamma is the ideal gas's 1 + (gamma - 1)(1 + d ln gamma / d ln T) / 2,
// gamma = cp/cv a function of T (here by a central difference of the engine's
// cp/cv); in a liquid it lies well above 1.
TEST(PartialDerivatives, FundamentalDerivativeTendsToTheIdealGas) {
    const double p = 1e-4;
    for (const double T : {250.0, 400.0, 800.0}) {
        const auto ratio = [p](double t) {
            const State s = stateOfTP(t, p);
            return s.cp / s.cv;
        };
        const double step = 1e-4;
        const double gamma = ratio(T);
        const double logSlope = (ratio(T * (1.0 + step)) - ratio(T * (1.0 - step))) / (2.0 * step * gamma);
        const double idealGas = 1.0 + (gamma - 1.0) * (1.0 + logSlope) / 2.0;
        EXPECT_TRUE(close(fundamentalDerivativeOf(stateOfTP(T, p)), idealGas, 1e-6)) << "T " << T << " K";
    }
    EXPECT_GT(fundamentalDerivativeOf(stateOfTP(300.0, 5000.0)), 2.0);
}

// The mixture's derivatives and the saturation line's against central
// differences of the engine's own states, away from the line's ends: relative
// steps 1e-4 and 2e-4 extrapolated (Richardson), truncation near 1e-14 even
// where the mixture's density bends sharply, rounding near 1e-11.
TEST(TwoPhaseDerivatives, AgreeWithDifferencesOfTheEngine) {
    const auto central = [](auto f, double at) {
        const auto difference = [&f, at](double step) { return (f(at + step) - f(at - step)) / (2.0 * step); };
        const double step = 1e-4 * at;
        return (4.0 * difference(step) - difference(2.0 * step)) / 3.0;
    };
    for (const double T : {200.0, 280.0, 350.0, 410.0}) {
        const Saturation sat = saturationOfT(T);
        const double p = sat.p;
        for (const double x : {0.05, 0.5, 0.95}) {
            const double h = sat.liquid.h + x * sat.latentHeat;
            const State mixture = stateOfPH(p, h);
            ASSERT_EQ(mixture.phase, Phase::twoPhase);
            const std::string at = "p " + show(p) + " kPa, h " + show(h) + " kJ/kg";
            const double dRhodP = central([h](double q) { return stateOfPH(q, h).rho; }, p);
            const double dRhodH = central([p](double e) { return stateOfPH(p, e).rho; }, h);
            const double dTdP = central([h](double q) { return stateOfPH(q, h).T; }, p);
            const double dSdP = central([h](double q) { return stateOfPH(q, h).s; }, p);
            const double dXdH = central([p](double e) { return stateOfPH(p, e).x; }, h);
            EXPECT_TRUE(close(d(mixture, V::rho, V::p, V::h), dRhodP, 1e-8)) << "(drho/dp)_h, " << at;
            EXPECT_TRUE(close(d(mixture, V::rho, V::h, V::p), dRhodH, 1e-8)) << "(drho/dh)_p, " << at;
            EXPECT_TRUE(close(d(mixture, V::T, V::p, V::h), dTdP, 1e-8)) << "(dT/dp)_h, " << at;
            EXPECT_TRUE(close(d(mixture, V::s, V::p, V::h), dSdP, 1e-8)) << "(ds/dp)_h, " << at;
            EXPECT_TRUE(close(d(mixture, V::x, V::h, V::p), dXdH, 1e-8)) << "(dx/dh)_p, " << at;
        }
        const SaturationSlopes line = saturationSlopesOf(sat);
        const std::string at = "T " + show(T) + " K";
        EXPECT_TRUE(close(line.dPdT, central([](double t) { return saturationOfT(t).p; }, T), 1e-8)) << at;
        struct Row {
            const char* name;
            bool vapour;
            V of, by;
            double (*engine)(double p);
        };
        const Row rows[] = {
            {"dT/dp", false, V::T, V::p, [](double q) { return saturationOfP(q).T; }},
            {"d rho'/dp", false, V::rho, V::p, [](double q) { return saturationOfP(q).liquid.rho; }},
            {"d rho''/dp", true, V::rho, V::p, [](double q) { return saturationOfP(q).vapour.rho; }},
            {"d h'/dp", false, V::h, V::p, [](double q) { return saturationOfP(q).liquid.h; }},
            {"d h''/dp", true, V::h, V::p, [](double q) { return saturationOfP(q).vapour.h; }},
            {"d s''/dp", true, V::s, V::p, [](double q) { return saturationOfP(q).vapour.s; }},
            {"d u'/dp", false, V::u, V::p, [](double q) { return saturationOfP(q).liquid.u; }},
        };
        for (const Row& row : rows) {
            EXPECT_TRUE(close(saturationDerivative(line, row.vapour, row.of, row.by), central(row.engine, p), 1e-8))
                << row.name << ", " << at;
        }
        // At x = 0 and 1 with x held, the state's derivatives are the line's.
        EXPECT_TRUE(close(d(stateOfPX(p, 0.0), V::rho, V::p, V::x),
                          saturationDerivative(line, false, V::rho, V::p), 1e-14)) << at;
        EXPECT_TRUE(close(d(stateOfTX(T, 1.0), V::h, V::T, V::x),
                          saturationDerivative(line, true, V::h, V::T), 1e-14)) << at;
    }
}

}  // namespace
