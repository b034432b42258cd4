#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "fluid/ancillaries.h"
#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/reduced_helmholtz.h"
#include "states/state.h"
#include "states/third_derivatives.h"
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

// A grid of (T, p) states over every region, answered by each other pair;
// its pressures by our own pow, the same on every machine.
std::vector<State> gridStates() {
    std::vector<State> states;
    for (double T = 166.0; T <= 995.0; T += 11.7) {
        for (double lgp = -3.0; lgp <= 4.69; lgp += 0.29) {
            const State s = stateOfTP(T, elementary::pow(10.0, lgp));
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

// Which of (T, h)'s two states a state is: the less dense one where the
// enthalpy still falls with density (a positive Joule-Thomson coefficient,
// (dh/d ln rho)_T = -cp muJT / kappa) and in the two-phase region, the denser
// where it rises again.
State stateOfTHLike(const State& a) {
    return a.phase == Phase::twoPhase || a.jouleThomson > 0.0 ? stateOfTH(a.T, a.h)
                                                              : denserStateOfTH(a.T, a.h);
}

// The pairs a user or a closed volume's model starts from, through states of
// every region: one phase, extrapolated, the mixture and each saturated
// phase, one phase a hair from saturation, around the critical point, and at
// the highest pressure.
std::vector<State> statesOfEveryRegion() {
    std::vector<State> states = gridStates();
    for (double T : {166.0, 230.5, 300.0, 380.25, 430.0, 441.0, 441.8}) {
        const Saturation sat = saturationOfT(T);
        for (double x : {0.0, 1e-6, 0.25, 0.9, 1.0}) {
            states.push_back(stateOfTX(T, x));
        }
        for (double nearSaturation : {1.0 + 1e-7, 1.0 - 1e-7}) {
            states.push_back(stateOfTP(T, sat.p * nearSaturation));
        }
    }
    // Around the critical point: the mixture 0.1 mK below Tc, whose values
    // carry the equilibrium's noise, and the fluid just above the sliver
    // where the equation has no stable state.
    for (double T : {441.8099, 441.8101, 441.82}) {
        for (double rho : {500.0, 606.6, 700.0}) {
            states.push_back(stateOfTD(T, rho));
        }
    }
    // At the top of the range, where a solved pressure may pass it by a rounding.
    for (double T : {170.0, 270.0, 420.0, 460.0, 850.0}) {
        states.push_back(stateOfTP(T, 50000.0));
    }
    return states;
}

TEST(States, TheUsersAndTheClosedVolumesPairsGiveBackTheirState) {
    constexpr double eps = std::numeric_limits<double>::epsilon();
    for (const State& a : statesOfEveryRegion()) {
        ASSERT_TRUE(hasNumbers(a));
        SCOPED_TRACE(testing::Message() << "T " << show(a.T) << " K, p " << show(a.p) << " kPa, rho "
                                        << show(a.rho) << ", x " << a.x << ", " << phaseText(a.phase));
        // In the two-phase region x comes from h or s to a few ulps of them
        // over the saturated phases' difference, and the density from x with
        // the volume's lever: near the dry end a large lever at low T.
        double xTolerance = 0.0;
        double leverDensityTolerance = 0.0;
        // Near Tc the saturated states may carry the equilibrium's own
        // rounding: allowed as 1e-11 K / (Tc - T) relative (1e-7 at 0.1 mK
        // below Tc, what Newton's steps in double resolved there before the
        // coexistence series), and x, from the phases' volumes,
        // (Tc - T)^(-1/2) steep, half that over Tc - T.
        double saturationNoise = 0.0;
        // And the mixture's h and s with it, through x's lever.
        double hNoise = 0.0;
        double sNoise = 0.0;
        if (a.phase == Phase::twoPhase) {
            saturationNoise = 1e-11 / (Tc - a.T);
            const Saturation sat = saturationOfT(a.T);
            // From a solved T, x moves with the vapour's volume, by
            // latent / (R T) times as much (Clausius-Clapeyron).
            xTolerance = 16.0 * eps *
                         std::fmax(std::fmax((std::fabs(a.h) + 1.0) / sat.latentHeat,
                                             (std::fabs(a.s) + 1.0) / (sat.vapour.s - sat.liquid.s)),
                                   sat.latentHeat / (FluidConstants::Rgas / Mw * a.T));
            xTolerance += 0.5 * a.T * saturationNoise / (Tc - a.T);
            leverDensityTolerance = xTolerance * (sat.vapour.v - sat.liquid.v) / a.v;
            const double leverNoise = saturationNoise * a.v / (sat.vapour.v - sat.liquid.v);
            hNoise = leverNoise * sat.latentHeat;
            sNoise = leverNoise * (sat.vapour.s - sat.liquid.s);
        }
        const struct {
            const char* name;
            State b;
            double densityTolerance;
        } answers[] = {
            {"TS", stateOfTS(a.T, a.s), 1e-12 + leverDensityTolerance},
            {"PD", stateOfPD(a.p, a.rho), 0.0},
            {"DU", stateOfDU(a.rho, a.u), 0.0},
            {"DH", stateOfDH(a.rho, a.h), 0.0},
            {"DS", stateOfDS(a.rho, a.s), 0.0},
            // h fixes the density only as well as it moves with it, which it
            // stops doing where the Joule-Thomson coefficient changes sign.
            {"TH", stateOfTHLike(a),
             a.phase == Phase::twoPhase ? 1e-12 + leverDensityTolerance
                                        : 1e-12 + 16.0 * eps * (std::fabs(a.h) + a.T * a.cp) *
                                                      a.compressibility /
                                                      std::fabs(a.cp * a.jouleThomson)},
        };
        for (const auto& [name, b, densityTolerance] : answers) {
            SCOPED_TRACE(name);
            ASSERT_EQ(b.status, a.status) << statusText(b.status);
            // A state on or a hair from the saturation line may come back as
            // the mixture a rounding away, or the other way round.
            const bool roundingFromSaturation =
                std::fmin(b.x, 1.0 - b.x) <= 1e-9 || std::fmin(a.x, 1.0 - a.x) <= 1e-9;
            if (!roundingFromSaturation) {
                EXPECT_EQ(b.phase, a.phase);
            }
            EXPECT_LE(relative(b.T, a.T), 1e-13 + saturationNoise);
            EXPECT_LE(relative(b.rho, a.rho), densityTolerance + 2 * eps);
            EXPECT_LE(std::fabs(b.h - a.h), 1e-12 * (std::fabs(a.h) + 1.0) + hNoise);
            // What the density's own uncertainty moves s by, (ds/d ln rho)_T = -beta/(kappa rho).
            const double sByDensity =
                a.phase == Phase::twoPhase ? 0.0 : a.expansivity / (a.compressibility * a.rho);
            EXPECT_LE(std::fabs(b.s - a.s),
                      1e-12 * (std::fabs(a.s) + 1.0) + densityTolerance * sByDensity + sNoise);
            // A dense state's pressure moves with its density and temperature
            // by 1/(p kappa) and T beta/(p kappa) times as much.
            const double condition =
                a.phase == Phase::twoPhase
                    ? 1.0
                    : 1.0 + (1.0 + a.T * a.expansivity) / (a.p * a.compressibility);
            EXPECT_LE(relative(b.p, a.p),
                      1e-11 + (16.0 * eps + densityTolerance) * condition + saturationNoise);
            if (a.phase == Phase::twoPhase) {
                EXPECT_NEAR(b.x, a.x, xTolerance + 4 * eps);
            }
        }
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

// Where a liquid's enthalpy rises with pressure, (T, h) also has a compressed
// liquid beside the mixture: the mixture is answered, the liquid is the
// denser state.
TEST(States, TwoStatesShareTAndH) {
    for (const auto& [T, p] : {std::pair{300.0, 10000.0}, {200.0, 40000.0}, {470.0, 45000.0}}) {
        SCOPED_TRACE(testing::Message() << "T " << T << " K, p " << p << " kPa");
        const State dense = stateOfTP(T, p);
        ASSERT_LT(dense.jouleThomson, 0.0);
        const State lighter = stateOfTH(T, dense.h);
        const State denser = denserStateOfTH(T, dense.h);
        EXPECT_LE(relative(denser.p, p), 1e-9);
        EXPECT_LT(lighter.rho, dense.rho);
        EXPECT_LT(lighter.p, p);
        EXPECT_TRUE(lighter.phase == Phase::twoPhase || lighter.jouleThomson > 0.0);
        for (const State* s : {&lighter, &denser}) {
            EXPECT_LE(std::fabs(s->h - dense.h), 1e-12 * std::fabs(dense.h));
            EXPECT_EQ(s->T, T);
        }
    }
    EXPECT_EQ(stateOfTH(300.0, stateOfTP(300.0, 10000.0).h).phase, Phase::twoPhase);
    // A vapour's enthalpy falls with pressure: it has one state.
    const State vapour = stateOfTP(300.0, 1.0);
    EXPECT_EQ(denserStateOfTH(300.0, vapour.h).rho, stateOfTH(300.0, vapour.h).rho);
}

// Every pair's answer to hostile and out-of-range inputs: a status, and NaN
// in every number unless the status comes with numbers.
// T from (p, h) alone skips the evaluation at the answer where the slope
// factor Y = 1 + 2 delta alphaR_d + delta^2 alphaR_dd was at least 1e-3 at
// the last Newton evaluation and the last step moved ln T and ln rho by at
// most 1e-8: Y cannot reach 0 over that step unless it changes by 1e5 per
// unit of ln rho and ln T together. Over the range's stable states (and
// denser than its densest liquid) it changes by less than a tenth of that.
TEST(States, SlopeFactorChangesSlowlyEnoughForTheLeanFlash) {
    double largest = 0.0;
    int stable = 0;
    for (double T = 165.0; T <= 1000.0; T += 5.0) {
        const TemperatureTerms tt = temperatureTermsOf(T);
        for (double lnRho = std::log(1e-9); lnRho <= std::log(6.5); lnRho += 0.02) {
            const DensityTerms dt = densityTermsOf(std::exp(lnRho) / FluidConstants::Dc);
            const ReducedHelmholtz r = reducedHelmholtzOf(tt, dt);
            if (!(1.0 + 2.0 * r.deltaAlphaR_d + r.delta2AlphaR_dd > 0.0)) {
                continue;
            }
            ++stable;
            const ReducedThirdDerivatives third = reducedThirdDerivativesOf(tt, dt);
            // d Y/d ln delta and d Y/d ln tau.
            const double alongRho = 2.0 * r.deltaAlphaR_d + 4.0 * r.delta2AlphaR_dd + third.delta3AlphaR_ddd;
            const double alongT = 2.0 * r.deltaTauAlphaR_dt + third.delta2TauAlphaR_ddt;
            largest = std::fmax(largest, std::fabs(alongRho) + std::fabs(alongT));
        }
    }
    EXPECT_GT(stable, 100000);
    EXPECT_LT(largest, 1e4);
}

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
        {"TH", stateOfTH, 300, nan, Status::notFinite},
        {"TH", stateOfTH, 164.9, 300, Status::outsideRange},
        {"TH", stateOfTH, 300, 1e9, Status::outsideRange},  // beyond even 50 MPa's enthalpy
        {"TH", stateOfTH, 300, -1e9, Status::noSolution},   // below the isotherm's least
        {"TH", denserStateOfTH, 300, -1e9, Status::noSolution},
        {"TS", stateOfTS, 300, 1e3, Status::outsideRange},   // below 1e-20 kPa
        {"TS", stateOfTS, 300, -1e3, Status::outsideRange},  // above 50 MPa
        {"TS", stateOfTS, 1000.1, 1, Status::outsideRange},
        {"PD", stateOfPD, 100, -1, Status::outsideRange},
        {"PD", stateOfPD, 100, 1e6, Status::outsideRange},  // denser than the liquid at 165 K
        {"PD", stateOfPD, 100, 1e-9, Status::outsideRange},  // hotter than 1000 K
        {"PD", stateOfPD, 1e-21, 1e-12, Status::outsideRange},
        {"PD", stateOfPD, inf, 1, Status::notFinite},
        {"DU", stateOfDU, 1, 1e6, Status::outsideRange},
        {"DU", stateOfDU, 1, -1e6, Status::outsideRange},
        {"DU", stateOfDU, 0.0, 300, Status::outsideRange},
        {"DU", stateOfDU, 1e-320, 300, Status::outsideRange},  // its volume overflows
        {"DH", stateOfDH, 1900, 1e4, Status::outsideRange},      // past 50 MPa first
        {"DH", stateOfDH, nan, 300, Status::notFinite},
        {"DS", stateOfDS, 10, -1e3, Status::outsideRange},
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
