#include "transport/transport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "states/state.h"
#include "tests/check_values.h"
#include "tests/same_double.h"
#include "transport/surface_tension.h"
#include "transport/thermal_conductivity.h"
#include "transport/viscosity.h"

using namespace korva;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct CheckValue {
    double T_K;
    double rho_kgm3;
    double published;
    int digits;
};

std::string rowText(double T, double rho) {
    return "T " + show(T) + " K, rho " + show(rho) + " kg/m3";
}

std::string transportText(const Transport& t) {
    return "eta " + show(t.eta) + ", lambda " + show(t.lambda) + ", sigma " + show(t.sigma) +
           ", Pr " + show(t.prandtl) + ", nu " + show(t.kinematicViscosity) + ", alpha " +
           show(t.thermalDiffusivity);
}

// transportOf takes cp, cv and (d rho/d p)_T from the state; the engine
// solved them at its molar density, which the state's kg/m3 gives back only
// to the last bit.
bool sameWithinEngineRounding(double a, double b) {
    return std::fabs(a - b) <= 1e-13 * std::fabs(b);
}

}  // namespace

// The published check values, micro-Pa s, to the digits they are printed with.
// The dilute-gas rows (rho = 0) check eta0 alone, the vapour rows add eta1,
// the liquid rows the residual part. Printed to three or four figures, the
// dilute-gas and vapour rows hold the factor Fc only to about 2e-4: they
// catch a wrong acentric term, not the dipole term (below 1e-5) left out of it.
TEST(Viscosity, PublishedCheckValues) {
    const CheckValue rows[] = {
        {250.0, 0.0, 8.09, 3},  {250.0, 0.41, 8.33, 3},  {250.0, 1809.77, 2377.5, 5},
        {300.0, 0.0, 9.77, 3},  {300.0, 3.89, 10.85, 4}, {300.0, 1701.48, 1059.7, 5},
        {350.0, 0.0, 11.43, 4}, {350.0, 4.42, 12.65, 4}, {350.0, 1595.99, 587.87, 5},
    };
    for (const CheckValue& row : rows) {
        EXPECT_TRUE(
            agreesToDigits(viscosityOfTD(row.T_K, row.rho_kgm3) * 1e6, row.published, row.digits))
            << rowText(row.T_K, row.rho_kgm3);
    }
}

// W/(m K). The rows at rho = 0 are the dilute gas alone; the others need the
// engine's cp, cv and (d rho/d p)_T for the critical enhancement.
TEST(ThermalConductivity, PublishedCheckValues) {
    const CheckValue rows[] = {
        {300.0, 0.0, 0.011876, 5}, {300.0, 5.5, 0.011813, 5},   {300.0, 1673.3, 0.065209, 5},
        {445.0, 0.0, 0.022632, 5}, {445.0, 685.0, 0.036507, 5},
    };
    for (const CheckValue& row : rows) {
        EXPECT_TRUE(agreesToDigits(thermalConductivityOfTD(row.T_K, row.rho_kgm3), row.published,
                                   row.digits))
            << rowText(row.T_K, row.rho_kgm3);
    }
}

// The near-critical row carries about 0.01153 W/(m K) of enhancement: it
// checks the engine's derivatives, the viscosity and the enhancement
// together, so a fault in one of them cannot hide in the sum.
TEST(ThermalConductivity, CriticalEnhancementNearTheCriticalPoint) {
    const ThermalConductivityParts parts = thermalConductivityPartsOfTD(445.0, 685.0);
    EXPECT_TRUE(agreesToDigits(parts.criticalEnhancement, 0.01153, 4));
    EXPECT_TRUE(sameDouble(thermalConductivityOf(parts), thermalConductivityOfTD(445.0, 685.0)));
}

// N/m; no published check values, these follow from the formula as printed.
TEST(SurfaceTension, ValuesOfTheFit) {
    const struct {
        double T_K;
        double mNPerM;
    } rows[] = {{300.0, 10.48}, {350.0, 6.071}, {400.0, 2.261}};
    for (const auto& row : rows) {
        EXPECT_TRUE(agreesToDigits(surfaceTensionOfT(row.T_K) * 1e3, row.mNPerM, 4))
            << "T " << show(row.T_K);
    }
}

TEST(SurfaceTension, EndsOfTheRange) {
    const double Tc = 441.81;
    const double belowTc = std::nextafter(Tc, 0.0);
    EXPECT_TRUE(std::isnan(surfaceTensionOfT(std::nextafter(165.0, 0.0))));
    EXPECT_TRUE(std::isnan(surfaceTensionOfT(NaN)));
    EXPECT_TRUE(std::isnan(surfaceTensionOfT(infinity)));
    EXPECT_TRUE(std::isnan(surfaceTensionOfT(-infinity)));
    EXPECT_GT(surfaceTensionOfT(165.0), surfaceTensionOfT(300.0));
    EXPECT_GT(surfaceTensionOfT(belowTc), 0.0) << show(surfaceTensionOfT(belowTc));
    EXPECT_LT(surfaceTensionOfT(belowTc), 1e-18) << show(surfaceTensionOfT(belowTc));
    EXPECT_EQ(surfaceTensionOfT(Tc), 0.0);
    EXPECT_EQ(surfaceTensionOfT(1000.0), 0.0);
    EXPECT_EQ(surfaceTensionOfT(5000.0), 0.0);
}

// Outside 165-1000 K, below zero density or not finite: NaN, never a number
// from beyond a pole of the correlations.
TEST(TransportOfTD, InputsOutsideTheRangeGiveNaN) {
    const struct {
        double T_K;
        double rho_kgm3;
    } rows[] = {{164.99, 1.0},   {1000.01, 1.0},    {300.0, -1e-300}, {NaN, 1.0}, {300.0, NaN},
                {infinity, 1.0}, {300.0, infinity}, {-300.0, 1.0},    {0.0, 0.0}};
    for (const auto& row : rows) {
        EXPECT_TRUE(std::isnan(viscosityOfTD(row.T_K, row.rho_kgm3)))
            << rowText(row.T_K, row.rho_kgm3);
        EXPECT_TRUE(std::isnan(thermalConductivityOfTD(row.T_K, row.rho_kgm3)))
            << rowText(row.T_K, row.rho_kgm3);
    }
    EXPECT_TRUE(std::isfinite(viscosityOfTD(165.0, 0.0)));
    EXPECT_TRUE(std::isfinite(thermalConductivityOfTD(1000.0, 0.0)));
}

// Every status without numbers gives NaN throughout, whatever the state's
// fields hold; ok and extrapolated give numbers.
TEST(TransportOfState, StatusPropagates) {
    const State liquid = stateOfTP(300.0, 1000.0);
    ASSERT_EQ(liquid.status, Status::ok);
    for (const Status status : {Status::notFinite, Status::outsideRange, Status::noSolution}) {
        State state = liquid;
        state.status = status;
        const Transport t = transportOf(state);
        for (const double value :
             {t.eta, t.lambda, t.sigma, t.prandtl, t.kinematicViscosity, t.thermalDiffusivity}) {
            EXPECT_TRUE(std::isnan(value)) << statusText(status) << ": " << transportText(t);
        }
    }
    const State fromEngine[] = {stateOfTP(NaN, 100.0), stateOfTP(100.0, 100.0),
                                stateOfTP(300.0, 60000.0)};
    for (const State& state : fromEngine) {
        ASSERT_NE(state.status, Status::ok);
        const Transport t = transportOf(state);
        EXPECT_TRUE(std::isnan(t.eta) && std::isnan(t.lambda) && std::isnan(t.sigma))
            << statusText(state.status) << ": " << transportText(t);
    }
    const State hot = stateOfTP(700.0, 1000.0);
    ASSERT_EQ(hot.status, Status::extrapolated);
    const Transport t = transportOf(hot);
    EXPECT_TRUE(std::isfinite(t.eta) && std::isfinite(t.lambda) && std::isfinite(t.prandtl))
        << transportText(t);
}

// The saturation from the vapour pressure at 165 K is solved to a
// temperature a few ulps either side of 165 K, and answered with numbers
// either way: its surface tension is one too.
TEST(TransportOfState, SaturationAtTheColdEndHasASurfaceTension) {
    const double p = saturationOfT(165.0).p;
    for (const State& s : {stateOfPX(p, 0.5), stateOfPX(p, 0.0), stateOfPX(p, 1.0)}) {
        ASSERT_EQ(s.status, Status::ok);
        const Transport t = transportOf(s);
        EXPECT_LE(std::fabs(t.sigma - surfaceTensionOfT(165.0)), 1e-12 * surfaceTensionOfT(165.0))
            << "T " << show(s.T) << ": " << transportText(t);
    }
}

// Inside the two-phase region only the surface tension at the mixture's T;
// on either saturation line every number; in one phase no surface tension.
TEST(TransportOfState, PhasesAndTheSaturationLine) {
    for (const double T : {200.0, 300.0, 400.0, 441.0}) {
        const State mixture = stateOfTX(T, 0.5);
        ASSERT_EQ(mixture.status, Status::ok) << T;
        const Transport inside = transportOf(mixture);
        for (const double value : {inside.eta, inside.lambda, inside.prandtl,
                                   inside.kinematicViscosity, inside.thermalDiffusivity}) {
            EXPECT_TRUE(std::isnan(value)) << "T " << show(T) << ": " << transportText(inside);
        }
        EXPECT_TRUE(sameDouble(inside.sigma, surfaceTensionOfT(T))) << transportText(inside);

        for (const double x : {0.0, 1.0}) {
            const State saturated = stateOfTX(T, x);
            ASSERT_EQ(saturated.status, Status::ok) << T;
            const Transport t = transportOf(saturated);
            EXPECT_TRUE(sameDouble(t.eta, viscosityOfTD(saturated.T, saturated.rho)))
                << "T " << show(T) << ", x " << x << ": " << transportText(t);
            EXPECT_TRUE(sameWithinEngineRounding(
                t.lambda, thermalConductivityOfTD(saturated.T, saturated.rho)))
                << "T " << show(T) << ", x " << x << ": " << transportText(t);
            EXPECT_TRUE(std::isfinite(t.prandtl) && t.prandtl > 0.0) << transportText(t);
            EXPECT_TRUE(sameDouble(t.sigma, surfaceTensionOfT(T))) << transportText(t);
        }
    }
    const State singlePhase[] = {stateOfTP(300.0, 1000.0), stateOfTP(300.0, 10.0),
                                 stateOfTP(450.0, 2000.0)};
    for (const State& state : singlePhase) {
        ASSERT_EQ(state.status, Status::ok);
        const Transport t = transportOf(state);
        EXPECT_TRUE(std::isnan(t.sigma)) << phaseText(state.phase) << ": " << transportText(t);
        EXPECT_TRUE(sameWithinEngineRounding(t.lambda, thermalConductivityOfTD(state.T, state.rho)))
            << phaseText(state.phase) << ": " << transportText(t);
    }
}

// No hidden state: the same answers from several threads as from one.
TEST(TransportOfState, SameAnswersFromSeveralThreads) {
    std::vector<State> states;
    for (double T = 200.0; T <= 900.0; T += 50.0) {
        for (const double p : {10.0, 1000.0, 1900.0, 20000.0}) {
            states.push_back(stateOfTP(T, p));
        }
    }
    std::vector<Transport> serial;
    for (const State& state : states) {
        serial.push_back(transportOf(state));
    }
    std::vector<std::vector<Transport>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&states, &result] {
            for (int pass = 0; pass < 20; ++pass) {
                result.clear();
                for (const State& state : states) {
                    result.push_back(transportOf(state));
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_TRUE(sameDouble(result[i].eta, serial[i].eta) &&
                        sameDouble(result[i].lambda, serial[i].lambda))
                << rowText(states[i].T, states[i].rho) << ": " << transportText(result[i]);
        }
    }
}
