#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/state.h"
#include "states/vapour_pressure.h"
#include "tests/check_values.h"

namespace korva {
namespace {

using FluidConstants::Mw;
using FluidConstants::Tc;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

bool hasNumbers(const State& s) {
    return s.status == Status::ok || s.status == Status::extrapolated;
}

double relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// The equation's published check values: p, cv, cp and w at five (T, rho),
// molar units, each to its printed digits.
TEST(States, MeetThePublishedCheckValues) {
    struct Row {
        double T, rho, p_MPa, cv, cp, w;
        int pDigits, cpDigits, wDigits;
    };
    const Row rows[] = {
        {250, 5.6, 11.459869, 277.136, 341.656, 716.250, 8, 6, 6},
        {400, 4.0, 2.9272365, 308.183, 386.271, 245.654, 8, 6, 6},
        {442, 1.92, 1.8757729, 351.688, 45430.0, 37.0299, 8, 6, 6},
        {250, 0.001, 0.0020718017, 254.272, 262.742, 82.1676, 8, 6, 6},
        {450, 4.6, 42.305705, 319.294, 365.304, 512.603, 8, 6, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "T " << row.T << " K, rho " << row.rho << " mol/dm3");
        const State s = stateOfTD(row.T, row.rho * Mw);
        ASSERT_TRUE(hasNumbers(s)) << statusText(s.status);
        EXPECT_TRUE(agreesToDigits(s.p / 1000.0, row.p_MPa, row.pDigits));
        EXPECT_TRUE(agreesToDigits(s.cv * Mw, row.cv, 6));
        EXPECT_TRUE(agreesToDigits(s.cp * Mw, row.cp, row.cpDigits));
        EXPECT_TRUE(agreesToDigits(s.w, row.w, row.wDigits));
    }
}

// A grid of (T, p) states over every region, answered by each other pair.
std::vector<State> gridStates() {
    std::vector<State> states;
    for (double T = 166.0; T <= 995.0; T += 11.7) {
        for (double lgp = -3.0; lgp <= 4.69; lgp += 0.29) {
            const State s = stateOfTP(T, std::pow(10.0, lgp));
            if (hasNumbers(s)) {
                states.push_back(s);
            }
        }
    }
    return states;
}

TEST(States, EveryPairGivesBackTheStateItWasMadeFrom) {
    for (const State& a : gridStates()) {
        SCOPED_TRACE(testing::Message() << "T " << show(a.T) << " K, p " << show(a.p) << " kPa, "
                                        << phaseText(a.phase));
        const State ph = stateOfPH(a.p, a.h);
        const State ps = stateOfPS(a.p, a.s);
        const State td = stateOfTD(a.T, a.rho);
        const State tv = stateOfTV(a.T, a.v);
        for (const State* b : {&ph, &ps, &td, &tv}) {
            ASSERT_EQ(b->status, a.status);
            EXPECT_EQ(b->phase, a.phase);
            EXPECT_LE(relative(b->T, a.T), 1e-13);
            EXPECT_LE(relative(b->rho, a.rho), 1e-12);
            EXPECT_LE(std::fabs(b->h - a.h), 1e-12 * (std::fabs(a.h) + 1.0));
            EXPECT_LE(relative(b->cp, a.cp), 1e-12);
        }
        // The pressure of the solved density is the given one, to the few ulps
        // of its sum, where that is not a small difference of large terms (a
        // liquid near zero pressure, a dense fluid).
        // The density's own rounding moves p by (rho/p)(dp/drho) = 1/(p kappa) ulps.
        if (a.Z > 0.8) {
            const double condition = 1.0 + 1.0 / (a.p * a.compressibility);
            EXPECT_LE(relative(td.p, a.p),
                      8.0 * std::numeric_limits<double>::epsilon() * condition);
        }
        // (h, s) fixes the pressure only as well as h moves with it: a few
        // ulps of h's terms over (dh/d ln p)_s = p v.
        const State hs = stateOfHS(a.h, a.s);
        ASSERT_TRUE(hasNumbers(hs));
        EXPECT_LE(relative(hs.T, a.T), 1e-12);
        const double condition = (std::fabs(a.h) + a.T * std::fabs(a.s)) / (a.p * a.v);
        EXPECT_LE(relative(hs.p, a.p), 8e-15 * condition + 1e-13);
    }
}

// The derivative properties against central differences of the engine's own
// states from other inputs.
TEST(States, DerivativePropertiesAgreeWithDifferences) {
    const double states[][2] = {{250, 500},  {300, 10},  {400, 500},  {420, 5000},
                                {470, 3000}, {600, 100}, {200, 20000}};
    for (const auto& [T, p] : states) {
        SCOPED_TRACE(testing::Message() << "T " << T << " K, p " << p << " kPa");
        const State s = stateOfTP(T, p);
        const double dT = 1e-3;
        const double dp = 1e-4 * p;
        const State up = stateOfTP(T + dT, p), down = stateOfTP(T - dT, p);
        EXPECT_LE(relative((up.h - down.h) / (2 * dT), s.cp), 1e-6);
        EXPECT_LE(relative(-(up.rho - down.rho) / (2 * dT) / s.rho, s.expansivity), 1e-6);
        const State high = stateOfTP(T, p + dp), low = stateOfTP(T, p - dp);
        EXPECT_LE(relative((high.rho - low.rho) / (2 * dp), s.dRhoDp), 1e-6);
        EXPECT_LE(relative((high.rho - low.rho) / (2 * dp) / s.rho, s.compressibility), 1e-6);
        const State hotter = stateOfTD(T + dT, s.rho), colder = stateOfTD(T - dT, s.rho);
        EXPECT_LE(relative((hotter.u - colder.u) / (2 * dT), s.cv), 1e-6);
        const State isentropeUp = stateOfPS(p + dp, s.s), isentropeDown = stateOfPS(p - dp, s.s);
        const double dRhoDpAtS = (isentropeUp.rho - isentropeDown.rho) / (2 * dp);
        EXPECT_LE(relative(std::sqrt(1000.0 / dRhoDpAtS), s.w), 1e-6);
        const State isenthalpUp = stateOfPH(p + dp, s.h), isenthalpDown = stateOfPH(p - dp, s.h);
        EXPECT_NEAR((isenthalpUp.T - isenthalpDown.T) / (2 * dp), s.jouleThomson,
                    1e-6 * std::fabs(s.jouleThomson) + 1e-12);
        EXPECT_LE(relative(s.g, s.h - T * s.s), 1e-12);
        EXPECT_LE(relative(s.u, s.h - p * s.v), 1e-12);
        EXPECT_LE(relative(s.isentropicExponent, s.w * s.w * s.rho / (1000.0 * p)), 1e-12);
    }
}

// Equal pressure and Gibbs energy of both phases; the same line from T and
// from p; Clapeyron's slope; the approach to Tc.
TEST(States, SaturationIsThePhaseEquilibrium) {
    for (double T = 165.5; T < Tc; T += (T < 440.0 ? 9.25 : 0.3)) {
        SCOPED_TRACE(testing::Message() << "T " << show(T) << " K");
        const Saturation sat = saturationOfT(T);
        ASSERT_EQ(sat.status, Status::ok);
        EXPECT_LE(std::fabs(sat.liquid.g - sat.vapour.g), 1e-12 * std::fabs(sat.vapour.h));
        // The liquid's own pressure, a small difference of large terms.
        const State liquid = stateOfTD(T, sat.liquid.rho);
        EXPECT_LE(std::fabs(liquid.p - sat.p), 1e-10 * sat.p + 1e-7);
        EXPECT_EQ(sat.liquid.x, 0.0);
        EXPECT_EQ(sat.vapour.x, 1.0);
        const Saturation fromP = saturationOfP(sat.p);
        ASSERT_EQ(fromP.status, Status::ok);
        EXPECT_LE(relative(fromP.T, T), 1e-12);
        const double dT = 1e-4;
        const double slope = (saturationOfT(T + dT).p - saturationOfT(T - dT).p) / (2 * dT);
        EXPECT_LE(relative(slope, sat.latentHeat / (T * (sat.vapour.v - sat.liquid.v))), 1e-6);
    }
    for (double below : {1e-3, 1e-5, 1e-7, 1e-9}) {
        const Saturation sat = saturationOfT(Tc - below);
        SCOPED_TRACE(testing::Message() << below << " K below Tc");
        ASSERT_EQ(sat.status, Status::ok);
        EXPECT_GT(sat.liquid.rho, sat.vapour.rho);
        EXPECT_LT(std::fabs(sat.p - FluidConstants::Pc), 0.1);
    }
    // Saturation ends at the equation's own critical point, not at Tc.
    EXPECT_EQ(saturationOfT(Tc).status, Status::ok);
    const double beyond = std::nextafter(EquationCriticalPoint::T_K, 500.0);
    EXPECT_EQ(saturationOfT(beyond).status, Status::outsideRange);
    EXPECT_EQ(saturationOfP(EquationCriticalPoint::p_kPa).status, Status::outsideRange);
    EXPECT_EQ(saturationOfP(1870.0).status, Status::outsideRange);
}

// Between the correlation's vapour pressure and the equation's the phase is
// the equation's: at 200 K just above its vapour pressure a liquid, where the
// correlation-based functions answer vapour.
TEST(States, PhaseFollowsTheEquationsVapourPressure) {
    const double T = 200.0;
    const double psat = saturationOfT(T).p;
    ASSERT_LT(psat * (1.0 + 1e-5), psatOfT(T));
    const State above = stateOfTP(T, psat * (1.0 + 1e-5));
    const State below = stateOfTP(T, psat * (1.0 - 1e-5));
    EXPECT_EQ(above.phase, Phase::liquid);
    EXPECT_NEAR(above.rho, 1874.8, 0.05);
    EXPECT_EQ(below.phase, Phase::vapour);
    EXPECT_LT(below.rho, 0.008);
}

// The estimate that decides most (T, p) phases without the equilibrium stays
// within its margin of the equilibrium's vapour pressure.
TEST(States, VapourPressureEstimateStaysWithinItsMargin) {
    for (double T = VapourPressureTable::Tfirst_K; T <= VapourPressureTable::Tlast_K; T += 0.0531) {
        const double exact = saturationOfT(T).p;
        EXPECT_LE(relative(vapourPressureEstimate(T), exact),
                  VapourPressureTable::estimateMargin / 10)
            << "T " << show(T) << " K";
    }
}

TEST(States, TwoPhaseStatesAreMixtures) {
    const Saturation sat = saturationOfT(300.0);
    const State tx = stateOfTX(300.0, 0.25);
    const State px = stateOfPX(sat.p, 0.25);
    const State ph = stateOfPH(sat.p, tx.h);
    const State ps = stateOfPS(sat.p, tx.s);
    const State td = stateOfTD(300.0, tx.rho);
    const State hs = stateOfHS(tx.h, tx.s);
    for (const State* s : {&tx, &px, &ph, &ps, &td, &hs}) {
        EXPECT_EQ(s->phase, Phase::twoPhase);
        EXPECT_NEAR(s->x, 0.25, 1e-12);
        EXPECT_NEAR(s->v, sat.liquid.v + 0.25 * (sat.vapour.v - sat.liquid.v), 1e-12 * s->v);
        EXPECT_NEAR(s->T, 300.0, 1e-9);
        for (double derivative : {s->cp, s->cv, s->w, s->jouleThomson, s->isentropicExponent,
                                  s->compressibility, s->expansivity, s->dRhoDp}) {
            EXPECT_TRUE(std::isnan(derivative));
        }
    }
    // On the line itself each saturated phase has every property.
    EXPECT_EQ(stateOfTX(300.0, 0.0).cp, sat.liquid.cp);
    EXPECT_LE(relative(stateOfPX(sat.p, 1.0).w, sat.vapour.w), 1e-12);
}

// Every pair's answer to hostile and out-of-range inputs: a status, and NaN
// in every number unless the status comes with numbers.
TEST(States, InputsOutsideTheRangeAnswerAStatusAndNoNumber) {
    using Pair = State (*)(double, double);
    struct Row {
        const char* name;
        Pair pair;
        double a, b;
        Status expected;
    };
    const Row rows[] = {
        {"TP", stateOfTP, nan, 100, Status::notFinite},
        {"TP", stateOfTP, 300, inf, Status::notFinite},
        {"TP", stateOfTP, 164.9, 100, Status::outsideRange},
        {"TP", stateOfTP, 1000.1, 100, Status::outsideRange},
        {"TP", stateOfTP, 300, 0.0, Status::outsideRange},
        {"TP", stateOfTP, 300, -0.0, Status::outsideRange},
        {"TP", stateOfTP, 300, 50000.1, Status::outsideRange},
        {"TP", stateOfTP, 600, 100, Status::extrapolated},
        {"TP", stateOfTP, 170, 50000, Status::extrapolated},  // denser than 6.24 mol/dm3
        {"TP", stateOfTP, 300, 4.9e-324, Status::outsideRange},
        {"TP", stateOfTP, 300, 1e-20, Status::ok},
        {"TD", stateOfTD, 300, -1, Status::outsideRange},
        {"TD", stateOfTD, 300, 3000, Status::outsideRange},  // the pressure passes 50 MPa
        // Between Tc and the equation's own critical point a little above
        // it, the equation's two-phase dome.
        {"TD", stateOfTD, 441.81000250263605, 606.8054730475, Status::ok},
        {"TV", stateOfTV, 300, 0.0, Status::outsideRange},
        {"PH", stateOfPH, 100, 1e9, Status::outsideRange},
        {"PH", stateOfPH, 100, -1e9, Status::outsideRange},
        {"PH", stateOfPH, -inf, 300, Status::notFinite},
        {"PS", stateOfPS, 1e-300, 1.0, Status::outsideRange},
        {"TX", stateOfTX, 300, 1.0000001, Status::outsideRange},
        {"TX", stateOfTX, 300, -0.0, Status::ok},
        {"TX", stateOfTX, Tc, 0.5, Status::ok},
        {"TX", stateOfTX, 441.8100149, 0.5, Status::outsideRange},
        {"PX", stateOfPX, 2000, 0.5, Status::outsideRange},
        {"PX", stateOfPX, 1e-5, 0.5, Status::outsideRange},
        {"HS", stateOfHS, 1e6, 1.0, Status::outsideRange},
        {"HS", stateOfHS, 300, nan, Status::notFinite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.name << "(" << show(row.a) << ", " << show(row.b) << ")");
        const State s = row.pair(row.a, row.b);
        EXPECT_EQ(s.status, row.expected) << statusText(s.status);
        if (hasNumbers(s)) {
            EXPECT_TRUE(std::isfinite(s.T) && std::isfinite(s.rho) && s.rho > 0.0);
        } else {
            EXPECT_EQ(s.phase, Phase::none);
            for (double value : {s.T, s.p, s.rho, s.v, s.h, s.s, s.u, s.g, s.cp, s.cv, s.w, s.x}) {
                EXPECT_TRUE(std::isnan(value));
            }
        }
    }
}

}  // namespace
}  // namespace korva
