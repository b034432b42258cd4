/*
 * Round-trips the inverse worksheet functions TofPH, TofPS and HofPS against the forward HofTP and
 * SofTP, in every unit code. It uses the call helper and the unit converters temperatureIn and
 * pressureIn. singlePhaseGrid supplies kelvin and kPa states clear of saturation. Further tests
 * check that two-phase inputs answer the saturation temperature and that out-of-window inputs give
 * the bounds 165 K and 1104.525 K. The last checks that two unit codes agree on one state.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "tests/reference/properties.h"
#include "tests/check_values.h"
#include "tests/worksheet_calls.h"

using namespace korva;

using namespace FluidConstants;

namespace {

// A state in kelvin and kPa, converted into each unit code before a call.
struct State {
    double T_K, p_kPa;
};

// Single-phase states from 166 K to 1100 K and 1e-3 kPa to 18 MPa, kept 2 %
// away from the vapour pressure, where the phase choice is unambiguous.
std::vector<State> singlePhaseGrid() {
    const double temperatures[] = {166.0, 230.0, 300.0, 370.0, 425.0, 445.0, 600.0, 1100.0};
    const double pressures[] = {1e-3, 0.3, 20.0, 400.0, 1500.0, 2500.0, 18000.0};
    std::vector<State> grid;
    for (double T : temperatures) {
        for (double p : pressures) {
            // Below Tc, a state within 2 % of the vapour pressure is dropped: any p with p / psat
            // between 0.98 and 1.02. At or above Tc nothing is dropped.
            if (T < Tc && std::fabs(p / psatOfT(T) - 1.0) < 0.02) {
                continue;
            }
            grid.push_back({T, p});
        }
    }
    return grid;
}

}  // namespace

TEST(InverseFunctions, RoundTripsInEveryUnitSystem) {
    const std::vector<State> grid = singlePhaseGrid();
    for (std::int32_t units = 0; units < unitSystemCount; ++units) {
        // The 3e-7 K tolerance is scaled to the code's degrees: in a code with 1.8 degrees per
        // kelvin it becomes 5.4e-7.
        const double toleranceT = 3e-7 * degreesPerKelvin(units);
        for (const State& state : grid) {
            const double T = temperatureIn(state.T_K, units);
            const double P = pressureIn(state.p_kPa, units);
            const double H = call(HofTP, T, P, units);
            const double S = call(SofTP, T, P, units);
            // Each inverse starts from forward results computed in the same unit code, so any
            // conversion error shows as a failed round trip.
            const double fromH = call(TofPH, P, H, units);
            const double fromS = call(TofPS, P, S, units);
            const double hFromS = call(HofPS, P, S, units);
            const std::string row = "units " + std::to_string(units) + " T " + show(T) + " P " +
                                    show(P) + " H " + show(H) + " S " + show(S);
            EXPECT_NEAR(fromH, T, toleranceT) << row << " TofPH " << show(fromH);
            EXPECT_NEAR(fromS, T, toleranceT) << row << " TofPS " << show(fromS);
            // 1e-6 is absolute, in whatever enthalpy unit the code uses.
            EXPECT_NEAR(hFromS, H, 1e-6) << row << " HofPS " << show(hFromS);
        }
    }
}

TEST(InverseFunctions, TwoPhaseAnswersTsatInEveryUnitSystem) {
    // Pressures are in kPa, converted per code below.
    for (double p : {1.0, 101.325, 1500.0}) {
        const double Ts = tsatOfP(p);
        // Saturated enthalpies and entropies are taken at the ancillary liquid and vapour
        // densities at Ts.
        const double hL = enthalpyOfDT(dLiqOfT(Ts), Ts);
        const double hV = enthalpyOfDT(dVapOfT(Ts), Ts);
        const double sL = entropyOfDT(dLiqOfT(Ts), Ts);
        const double sV = entropyOfDT(dVapOfT(Ts), Ts);
        for (std::int32_t units = 0; units < unitSystemCount; ++units) {
            const double P = pressureIn(p, units);
            const double tsat = call(Tsat, P, units);
            // A fifth of the way in, well clear of either end after conversion.
            const double H = enthFromKJkg(hL + 0.2 * (hV - hL), units)->val.num;
            const double S = entrFromKJkgK(sL + 0.2 * (sV - sL), units)->val.num;
            // Exact equality: inside the two-phase band the inverse answers the very value Tsat
            // gives, not a converged approximation.
            EXPECT_EQ(call(TofPH, P, H, units), tsat) << "units " << units << " p " << show(p);
            EXPECT_EQ(call(TofPS, P, S, units), tsat) << "units " << units << " p " << show(p);
            const double h = enthToKJkg(call(HofPS, P, S, units), units);
            // Checked back in kJ/kg, with a tolerance relative to hV.
            EXPECT_NEAR(h, hL + 0.2 * (hV - hL), 1e-9 * hV) << "units " << units << " p " << show(p);
        }
    }
}

TEST(InverseFunctions, LimitsAreJudgedInInternalUnits) {
    // Code 7 takes kelvin and kPa. An enthalpy of -1, below the window, answers the lower bound
    // 165 K.
    EXPECT_EQ(call(TofPH, 100.0, -1.0, 7), 165.0);
    // The same bound in code 1: 165 - 273.15 = -108.15.
    EXPECT_NEAR(call(TofPH, 100.0, -1.0, 1), -108.15, 1e-12);
    // In code 0 the bound is 165 * 1.8 - 459.67 = -162.67.
    EXPECT_NEAR(call(TofPS, 1.0, -1.0, 0), 165.0 * 1.8 - 459.67, 1e-12);
    // HofPS with an entropy below the window answers the enthalpy at the lower-bound temperature.
    EXPECT_EQ(call(HofPS, 100.0, -1.0, 7), call(HofTP, 165.0, 100.0, 7));
    // 1501 is above the window's 1500, so the upper bound 1104.525 K is answered.
    EXPECT_EQ(call(TofPH, 100.0, 1501.0, 7), 1104.525);
    // 700 Btu/lb is 1628 kJ/kg: above the window, although 700 < 1500.
    EXPECT_NEAR(call(TofPH, 14.5, 700.0, 0), 1104.525 * 1.8 - 459.67, 1e-12);
    // 180 MPa is above 10 Pc.
    EXPECT_NEAR(call(TofPS, 180.0, 1.0, 3), 165.0, 1e-12);
}

// Both codes receive the same pressure and entropy numbers, and the answers must differ by exactly
// 273.15. The bitwise match requires the Celsius answer to be the kelvin solve minus 273.15.
TEST(InverseFunctions, SameStateInTwoUnitSystems) {
    for (const State& state : {State{250.0, 2.0}, State{350.0, 3000.0}, State{700.0, 50.0}}) {
        // The state's entropy is computed in code 7, from kelvin and kPa.
        const double s = call(SofTP, state.T_K, state.p_kPa, 7);
        EXPECT_EQ(call(TofPS, state.p_kPa, s, 4), call(TofPS, state.p_kPa, s, 7) - 273.15)
            << show(state.T_K);
    }
}
