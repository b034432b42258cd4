#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "states/state.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_transport.h"
#include "tests/check_values.h"
#include "transport/surface_tension.h"
#include "transport/thermal_conductivity.h"
#include "transport/transport.h"
#include "transport/viscosity.h"

using namespace korva;

namespace {

constexpr double worstAllowed = 1e-12;

double relativeDeviation(double value, const Precise& exact) {
    return std::fabs(((Precise(value) - exact) / exact).toDouble());
}

// The worst relative deviation of one quantity over a grid, with its state.
struct Worst {
    const char* name;
    double deviation = 0.0;
    double T = 0.0;
    double rho = 0.0;
    double value = 0.0;
    double exact = 0.0;

    void take(double T_K, double rho_kgm3, double computed, const Precise& precise) {
        const double d = relativeDeviation(computed, precise);
        // A NaN deviation is the worst of all.
        if (!(d <= deviation)) {
            *this = {name, d, T_K, rho_kgm3, computed, precise.toDouble()};
        }
    }

    std::string row() const {
        return std::string(name) + ": relative deviation " + show(deviation) + " at T " + show(T) +
               " K, rho " + show(rho) + " kg/m3: computed " + show(value) + ", precise " +
               show(exact);
    }
};

std::string rowText(const State& state) {
    return "T " + show(state.T) + " K, rho " + show(state.rho) + " kg/m3, x " + show(state.x);
}

void report(const char* grid, std::size_t states, const std::vector<Worst>& worst) {
    std::printf("%s, %zu states:\n", grid, states);
    for (const Worst& w : worst) {
        std::printf("  %s\n", w.row().c_str());
        EXPECT_LE(w.deviation, worstAllowed) << w.row();
    }
}

}  // namespace

// The precise side on its own meets every published check value: it is
// an independent reading of the same correlations, not a copy of the shipped
// code's faults.
TEST(PreciseTransport, PublishedCheckValues) {
    const struct {
        double T_K;
        double rho_kgm3;
        double etaMicroPas;
        int digits;
    } viscosityRows[] = {
        {250.0, 0.0, 8.09, 3},  {250.0, 0.41, 8.33, 3},  {250.0, 1809.77, 2377.5, 5},
        {300.0, 0.0, 9.77, 3},  {300.0, 3.89, 10.85, 4}, {300.0, 1701.48, 1059.7, 5},
        {350.0, 0.0, 11.43, 4}, {350.0, 4.42, 12.65, 4}, {350.0, 1595.99, 587.87, 5},
    };
    for (const auto& row : viscosityRows) {
        const double eta = preciseViscosityOf(Precise(row.T_K), Precise(row.rho_kgm3)).toDouble();
        EXPECT_TRUE(agreesToDigits(eta * 1e6, row.etaMicroPas, row.digits))
            << "T " << show(row.T_K) << ", rho " << show(row.rho_kgm3);
    }
    const struct {
        double T_K;
        double rho_kgm3;
        double lambda;
    } conductivityRows[] = {
        {300.0, 5.5, 0.011813}, {300.0, 1673.3, 0.065209}, {445.0, 685.0, 0.036507}};
    for (const auto& row : conductivityRows) {
        const PreciseTransport<Precise> t =
            preciseTransportOf(Precise(row.T_K), Precise(row.rho_kgm3));
        EXPECT_TRUE(agreesToDigits(t.lambda.toDouble(), row.lambda, 5))
            << "T " << show(row.T_K) << ", rho " << show(row.rho_kgm3);
    }
    EXPECT_TRUE(agreesToDigits(
        preciseTransportOf(Precise(445.0), Precise(685.0)).criticalEnhancement.toDouble(), 0.01153,
        4));
    for (const double T : {300.0, 350.0, 400.0}) {
        EXPECT_TRUE(agreesToDigits(preciseSurfaceTensionOf(Precise(T)).toDouble(),
                                   surfaceTensionOfT(T), 15))
            << "T " << show(T);
    }
}

// The shipped formulas alone: given the precise equation of state's inputs
// rounded to doubles, viscosity and conductivity against their precise
// values on a (T, rho) grid from dilute gas to the densest liquid, across the
// critical region.
TEST(TransportAccuracy, FormulasGivenTheSameEquationOfStateInputs) {
    struct Point {
        double T;
        double rho;
    };
    std::vector<Point> grid;
    for (double T = 170.0; T <= 1000.0; T += 30.0) {
        for (double rho = 0.5; rho <= 1900.0; rho *= 1.6) {
            grid.push_back({T, rho});
        }
    }
    for (double T = 441.85; T <= 450.0; T += 0.75) {
        for (double rho = 500.0; rho <= 750.0; rho += 25.0) {
            grid.push_back({T, rho});
        }
    }
    std::vector<Worst> worst = {{"eta"}, {"lambda"}};
    std::size_t states = 0;
    double largestShare = 0.0;
    const Precise toSI = Precise(FluidConstants::Mw) / Precise(1000.0);
    for (const Point& point : grid) {
        const Precise T(point.T), rho(point.rho);
        const Precise rhoMolar = rho / Precise(FluidConstants::Mw);
        const PreciseState<Precise> at = preciseStateOf(rhoMolar, T);
        // Inside the spinodal the correlations have no meaning.
        if (!(at.dRhoDp > Precise(0.0))) {
            continue;
        }
        const PreciseState<Precise> atTref = preciseStateOf(rhoMolar, Precise(enhancementTref()));
        const EquationOfStateInputs eos{
            (at.cp * Precise(1000.0)).toDouble(), (at.cv * Precise(1000.0)).toDouble(),
            (at.dRhoDp * toSI).toDouble(), (atTref.dRhoDp * toSI).toDouble()};
        const PreciseTransport<Precise> exact = preciseTransportOf(T, rho);
        const double eta = viscosityOfTD(point.T, point.rho);
        const ThermalConductivityParts parts =
            thermalConductivityPartsOf(point.T, point.rho, eos, eta);
        const double lambda = thermalConductivityOf(parts);
        worst[0].take(point.T, point.rho, eta, exact.eta);
        worst[1].take(point.T, point.rho, lambda, exact.lambda);
        largestShare = std::fmax(largestShare, parts.criticalEnhancement / lambda);
        ++states;
    }
    report("formulas on a (T, rho) grid", states, worst);
    std::printf("  largest enhancement share of lambda: %.3g\n", largestShare);
}

// transportOf at the engine's states against the same correlations evaluated
// in 128 bits with the precise equation of state at the state's (T, rho):
// single-phase states over the range, near-critical states where the
// enhancement is most of lambda, and both saturation lines. Close to the
// critical point the engine's own cp and (d rho/d p)_T lose digits ((dp/d rho)_T
// is a small difference of large terms there), and lambda, Pr and alpha
// inherit that: each quantity may deviate by 1e-12 plus its sensitivity times
// the worst relative deviation of the engine's inputs at that state
// (lambda 1; Pr and alpha, through cp and lambda, 2).
TEST(TransportAccuracy, EngineStatesAgainstThePreciseEvaluation) {
    std::vector<State> states;
    for (double T = 165.0; T <= 1000.0; T += 5.0) {
        for (const double p :
             {0.01, 1.0, 100.0, 1000.0, 1800.0, 1900.0, 5000.0, 20000.0, 50000.0}) {
            states.push_back(stateOfTP(T, p));
        }
    }
    for (const double T :
         {441.82, 441.85, 441.9, 442.0, 442.5, 443.0, 444.0, 445.0, 450.0, 455.0}) {
        for (double rho = 400.0; rho <= 850.0; rho += 10.0) {
            states.push_back(stateOfTD(T, rho));
        }
    }
    for (double T = 165.0; T < 441.81; T += T < 440.0 ? 5.0 : 0.1) {
        const Saturation saturation = saturationOfT(T);
        states.push_back(saturation.liquid);
        states.push_back(saturation.vapour);
    }

    struct Quantity {
        double sensitivity;
        Worst worst;
        double inputsAtWorst = 0.0;  // the engine's inputs' deviation at the worst state
    };
    std::vector<Quantity> quantities = {
        {0.0, {"eta"}},
        {1.0, {"lambda"}},
        {2.0, {"prandtl"}},
        {0.0, {"kinematicViscosity"}},
        {2.0, {"thermalDiffusivity"}},
        {0.0, {"sigma"}},
    };
    std::size_t compared = 0;
    std::size_t inputsBeyond = 0;
    double largestShare = 0.0;
    for (const State& state : states) {
        if ((state.status != Status::ok && state.status != Status::extrapolated) ||
            (state.x > 0.0 && state.x < 1.0)) {
            continue;
        }
        const Transport t = transportOf(state);
        const PreciseTransport<Precise> exact =
            preciseTransportOf(Precise(state.T), Precise(state.rho));
        const EquationOfStateInputs eos = equationOfStateInputsOf(state);
        const double inputs = std::fmax(
            std::fmax(relativeDeviation(eos.cp, exact.cp), relativeDeviation(eos.cv, exact.cv)),
            std::fmax(relativeDeviation(eos.dRhoDp, exact.dRhoDp),
                      relativeDeviation(eos.dRhoDpAtTref, exact.dRhoDpAtTref)));
        inputsBeyond += inputs > worstAllowed ? 1 : 0;
        const bool saturated = state.x == 0.0 || state.x == 1.0;
        const struct {
            double value;
            Precise exact;
        } pairs[] = {
            {t.eta, exact.eta},
            {t.lambda, exact.lambda},
            {t.prandtl, exact.prandtl},
            {t.kinematicViscosity, exact.kinematicViscosity},
            {t.thermalDiffusivity, exact.thermalDiffusivity},
            {t.sigma, saturated ? preciseSurfaceTensionOf(Precise(state.T)) : Precise(0.0)},
        };
        for (std::size_t i = 0; i < quantities.size(); ++i) {
            Quantity& q = quantities[i];
            if (i == 5 && !saturated) {
                EXPECT_TRUE(std::isnan(t.sigma)) << rowText(state);
                continue;
            }
            const double before = q.worst.deviation;
            q.worst.take(state.T, state.rho, pairs[i].value, pairs[i].exact);
            if (q.worst.deviation != before) {
                q.inputsAtWorst = inputs;
            }
            const double deviation = relativeDeviation(pairs[i].value, pairs[i].exact);
            EXPECT_LE(deviation, worstAllowed + q.sensitivity * inputs)
                << q.worst.name << " at " << rowText(state) << ": computed " << show(pairs[i].value)
                << ", precise " << show(pairs[i].exact.toDouble()) << ", engine's inputs off by "
                << show(inputs);
        }
        largestShare =
            std::fmax(largestShare, (exact.criticalEnhancement / exact.lambda).toDouble());
        ++compared;
    }
    std::printf(
        "the engine's states, %zu states (at %zu the engine's cp, cv or (d rho/d p)_T "
        "deviate by more than 1e-12):\n",
        compared, inputsBeyond);
    for (const Quantity& q : quantities) {
        std::printf("  %s; engine's inputs there off by %.3g\n", q.worst.row().c_str(),
                    q.inputsAtWorst);
    }
    std::printf("  largest enhancement share of lambda: %.3g\n", largestShare);
    // The grid must reach states where the enhancement dominates, or its
    // worst deviation says nothing about the enhancement.
    EXPECT_GT(largestShare, 0.5);
}
