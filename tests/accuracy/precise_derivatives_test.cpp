#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fluid/constants.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"
#include "tests/check_values.h"

using namespace korva;

// The precise model's second derivatives and the properties built on them,
// against the published check values and against central differences of the
// precise model's own first derivatives and state functions.

namespace {

using FluidConstants::Mw;

// The published check values of the equation of state, molar units.
TEST(PreciseDerivatives, MeetPublishedCheckValues) {
    struct Row {
        double T_K;
        double rho_molPerDm3;
        double p_MPa;
        double cv_JmolK;
        double cp_JmolK;
        double w_ms;
    };
    const Row rows[] = {
        {250.0, 5.6, 11.459869, 277.136, 341.656, 716.250},
        {400.0, 4.0, 2.9272365, 308.183, 386.271, 245.654},
        {442.0, 1.92, 1.8757729, 351.688, 45430.0, 37.0299},
        {250.0, 0.001, 0.0020718017, 254.272, 262.742, 82.1676},
        {450.0, 4.6, 42.305705, 319.294, 365.304, 512.603},
    };
    for (const Row& row : rows) {
        const PreciseState<Precise> st =
            preciseStateOf(Precise(row.rho_molPerDm3), Precise(row.T_K));
        const std::string where =
            "T " + show(row.T_K) + " K, rho " + show(row.rho_molPerDm3) + " mol/dm3";
        EXPECT_TRUE(agreesToDigits(st.p.toDouble() / 1000.0, row.p_MPa, 8)) << "p, " << where;
        EXPECT_TRUE(agreesToDigits(st.cv.toDouble() * Mw, row.cv_JmolK, 6)) << "cv, " << where;
        EXPECT_TRUE(agreesToDigits(st.cp.toDouble() * Mw, row.cp_JmolK, 6)) << "cp, " << where;
        EXPECT_TRUE(agreesToDigits(st.w.toDouble(), row.w_ms, 6)) << "w, " << where;
    }
}

// States across the surface: dense and dilute, below and above Tc, close to
// the critical point and in the extrapolation.
struct Point {
    double T_K;
    double rho_molPerDm3;
};
constexpr Point points[] = {
    {170.0, 6.2}, {250.0, 5.6}, {300.0, 1e-4}, {400.0, 4.0},  {430.0, 0.6},  {442.0, 1.92},
    {441.9, 1.7}, {450.0, 4.6}, {600.0, 2.5},  {950.0, 0.05}, {1000.0, 6.0}, {200.0, 1e-6},
};

// Central differences at 128 bits with a relative step of 1e-12: truncation
// near 1e-24, rounding near 1e-26, so 1e-18 leaves room and still catches
// any wrong term.
constexpr double step = 1e-12;
constexpr double tolerance = 1e-18;

::testing::AssertionResult agrees(const char* what, const Point& at, const Precise& formula,
                                  const Precise& difference) {
    const double relative =
        ((formula - difference) / (fabs(difference) + Precise(1e-300))).toDouble();
    if (std::fabs(relative) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    char text[300];
    std::snprintf(text, sizeof text,
                  "%s at T %.17g K, rho %.17g mol/dm3: formula %.20g, difference %.20g, "
                  "relative %.3g",
                  what, at.T_K, at.rho_molPerDm3, formula.toDouble(), difference.toDouble(),
                  relative);
    return ::testing::AssertionFailure() << text;
}

TEST(PreciseDerivatives, SecondDerivativesMatchDifferencesOfTheFirst) {
    for (const Point& at : points) {
        const Precise delta = Precise(at.rho_molPerDm3) / Precise(FluidConstants::Dc);
        const Precise tau = Precise(FluidConstants::Tc) / Precise(at.T_K);
        const Precise dt = tau * Precise(step), dd = delta * Precise(step);
        const auto a = reducedHelmholtzOf(delta, tau);
        const auto tPlus = reducedHelmholtzOf(delta, tau + dt);
        const auto tMinus = reducedHelmholtzOf(delta, tau - dt);
        const auto dPlus = reducedHelmholtzOf(delta + dd, tau);
        const auto dMinus = reducedHelmholtzOf(delta - dd, tau);
        const Precise twoDt = Precise(2.0) * dt, twoDd = Precise(2.0) * dd;
        // tau d(tau f_t)/d tau = tau f_t + tau^2 f_tt
        EXPECT_TRUE(agrees("tau^2 alpha0_tt", at, a.tau2Alpha0_tt,
                           tau * (tPlus.tauAlpha0_t - tMinus.tauAlpha0_t) / twoDt - a.tauAlpha0_t));
        EXPECT_TRUE(agrees("tau^2 alphaR_tt", at, a.tau2AlphaR_tt,
                           tau * (tPlus.tauAlphaR_t - tMinus.tauAlphaR_t) / twoDt - a.tauAlphaR_t));
        EXPECT_TRUE(agrees("delta tau alphaR_dt from tau", at, a.deltaTauAlphaR_dt,
                           tau * (tPlus.deltaAlphaR_d - tMinus.deltaAlphaR_d) / twoDt));
        EXPECT_TRUE(agrees("delta tau alphaR_dt from delta", at, a.deltaTauAlphaR_dt,
                           delta * (dPlus.tauAlphaR_t - dMinus.tauAlphaR_t) / twoDd));
    }
}

// Every derivative property from the partial derivatives of p, h, s and u in
// (T, rho), themselves central differences of the state functions.
TEST(PreciseDerivatives, PropertiesMatchDifferencesOfStateFunctions) {
    for (const Point& at : points) {
        const Precise T(at.T_K), rho(at.rho_molPerDm3);
        const Precise dT = T * Precise(step), dRho = rho * Precise(step);
        const auto st = preciseStateOf(rho, T);
        const auto tPlus = preciseStateOf(rho, T + dT), tMinus = preciseStateOf(rho, T - dT);
        const auto rPlus = preciseStateOf(rho + dRho, T), rMinus = preciseStateOf(rho - dRho, T);
        const Precise twoDT = Precise(2.0) * dT, twoDRho = Precise(2.0) * dRho;
        const Precise pT = (tPlus.p - tMinus.p) / twoDT, pR = (rPlus.p - rMinus.p) / twoDRho;
        const Precise hT = (tPlus.h - tMinus.h) / twoDT, hR = (rPlus.h - rMinus.h) / twoDRho;
        const Precise sT = (tPlus.s - tMinus.s) / twoDT, sR = (rPlus.s - rMinus.s) / twoDRho;
        const Precise uT = (tPlus.u - tMinus.u) / twoDT;
        // Along an isobar d rho/dT = -pT / pR.
        const Precise rhoTAtP = -(pT / pR);
        const Precise cp = hT + hR * rhoTAtP;
        // (dp/drho)_s in kPa dm3/mol = J/mol, over the molar mass in kg/mol.
        const Precise pRAtS = pR - pT * sR / sT;
        const Precise w2 = pRAtS / (Precise(Mw) / Precise(1000.0));
        const Precise hPAtT = hR / pR;
        EXPECT_TRUE(agrees("dPdRho", at, st.dPdRho, pR));
        EXPECT_TRUE(agrees("dPdT", at, st.dPdT, pT));
        EXPECT_TRUE(agrees("cv from s", at, st.cv, T * sT));
        EXPECT_TRUE(agrees("cv from u", at, st.cv, uT));
        EXPECT_TRUE(agrees("cp", at, st.cp, cp));
        EXPECT_TRUE(agrees("cp from s", at, st.cp, T * (sT + sR * rhoTAtP)));
        EXPECT_TRUE(agrees("w^2", at, st.w * st.w, w2));
        EXPECT_TRUE(agrees("Joule-Thomson", at, st.jouleThomson, -(hPAtT / cp)));
        EXPECT_TRUE(agrees("compressibility", at, st.compressibility, Precise(1.0) / (rho * pR)));
        EXPECT_TRUE(agrees("expansivity", at, st.expansivity, -(rhoTAtP / rho)));
        EXPECT_TRUE(agrees("dRhoDp", at, st.dRhoDp, Precise(1.0) / pR));
        // dg = v dp and du = (T (dp/dT)_v - p) dv along the isotherm, with
        // dv = -d rho / (rho^2 Mw) for v in m3/kg and rho in mol/dm3.
        const Precise uR = (rPlus.u - rMinus.u) / twoDRho, gR = (rPlus.g - rMinus.g) / twoDRho;
        const Precise rho2Mw = rho * rho * Precise(Mw);
        EXPECT_TRUE(agrees("u", at, uR, -((T * pT - st.p) / rho2Mw)));
        EXPECT_TRUE(agrees("g", at, gR, pR / (rho * Precise(Mw))));
        EXPECT_TRUE(agrees("g = h - T s", at, st.g, st.h - T * st.s));
    }
}

}  // namespace
