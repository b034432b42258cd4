#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fluid/constants.h"
#include "states/state.h"
#include "tests/accuracy/engine_survey.h"
#include "tests/accuracy/evaluation_rounding.h"

using namespace korva;

// The converged engine against the 128-bit solution at exactly its double
// inputs, on a fixed subset of korva-engine-accuracy's grid: 1e-12 relative
// outside the critical box, 1e-8 inside it, or, where the problem itself
// amplifies rounding, 16 unit roundoffs times its condition number. The
// sanitizer build draws a tenth of the sample.

#ifndef KORVA_ENGINE_SAMPLE_DIVISOR
#define KORVA_ENGINE_SAMPLE_DIVISOR 1
#endif

namespace {

constexpr int sampleDivisor = KORVA_ENGINE_SAMPLE_DIVISOR;

EngineGrid sampleGrid() {
    EngineGrid grid;
    grid.divisor = 5 * sampleDivisor;
    return grid;
}

class EngineAccuracy : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        results_ = new std::vector<PointResult>;
        for (const GridPoint& point : pointsOf(sampleGrid())) {
            results_->push_back(measureAt(point));
        }
    }
    static void TearDownTestSuite() {
        delete results_;
        results_ = nullptr;
    }

    static std::vector<PointResult>* results_;
};

std::vector<PointResult>* EngineAccuracy::results_ = nullptr;

std::string rowOf(const PointResult& at, const PairResult& pair, int property,
                  const BoundCheck& check) {
    char text[500];
    std::snprintf(text, sizeof text,
                  "%s, %s(%.17g, %.17g), %s: engine %.17g, precise %.17g, deviation %.3g, "
                  "condition %.3g, allowed %.3g",
                  engineRegionNames[static_cast<int>(at.region)],
                  inputPairNames[static_cast<int>(pair.pair)], pair.a, pair.b,
                  propertyInfo[property].name, pair.engine[property], pair.reference[property],
                  pair.deviation[property], check.condition, check.allowed);
    return text;
}

// Every call answers a state (ok or extrapolated) in the phase of the precise
// state at its inputs; on the saturation line either side may be right.
TEST_F(EngineAccuracy, EveryCallAnswersInThePhaseOfThePreciseState) {
    ASSERT_GT(results_->size(), 1000u / sampleDivisor);
    for (const PointResult& at : *results_) {
        ASSERT_TRUE(at.resolved) << "no precise grid state at T " << at.point.T_K << ", p "
                                 << at.point.p_kPa << ", x " << at.point.x;
        for (const PairResult& pair : at.pairs) {
            const bool phaseAgrees =
                pair.expectedPhase == Phase::none || pair.expectedPhase == pair.enginePhase;
            char row[300];
            std::snprintf(row, sizeof row, "%s(%.17g, %.17g): status %s, phase %s, expected %s",
                          inputPairNames[static_cast<int>(pair.pair)], pair.a, pair.b,
                          statusText(pair.status), phaseText(pair.enginePhase),
                          pair.expectedPhase == Phase::none ? "either side of saturation"
                                                            : phaseText(pair.expectedPhase));
            EXPECT_TRUE(pair.statusAgrees() && phaseAgrees) << row;
            EXPECT_TRUE(pair.resolved || !pair.statusAgrees()) << "no precise state: " << row;
        }
    }
}

void expectWithinBounds(const std::vector<PointResult>& results, bool insideBox) {
    int compared = 0;
    for (const PointResult& at : results) {
        if ((at.region == EngineRegion::critical) != insideBox) {
            continue;
        }
        for (const PairResult& pair : at.pairs) {
            if (!pair.statusAgrees()) {
                continue;  // reported by EveryCallAnswersInThePhaseOfThePreciseState
            }
            for (int p = 0; p < propertyCount; ++p) {
                if (std::isnan(pair.deviation[p])) {
                    continue;
                }
                ++compared;
                const BoundCheck check = checkBound(at, pair, static_cast<Property>(p));
                EXPECT_TRUE(check.passes) << rowOf(at, pair, p, check);
            }
        }
    }
    EXPECT_GT(compared, (insideBox ? 5000 : 30000) / sampleDivisor);
}

TEST_F(EngineAccuracy, OutsideTheCriticalBoxWithin1e12) { expectWithinBounds(*results_, false); }

TEST_F(EngineAccuracy, InsideTheCriticalBoxWithin1e8) { expectWithinBounds(*results_, true); }

// saturationOfT and saturationOfP against the precise phase equilibrium: to
// 1e-12 up to 441 K; in the last approach to Tc within the equilibrium's own
// conditioning, which grows without bound there.
TEST(EngineSaturation, MatchesThePreciseEquilibrium) {
    int compared = 0;
    for (const double T : saturationTemperaturesOf(166.0, 1.0, 5 * sampleDivisor)) {
        const SaturationResult s = saturationAt(T);
        ASSERT_TRUE(s.resolved) << "no precise equilibrium at T " << T;
        EXPECT_EQ(s.statusOfT, Status::ok) << "saturationOfT(" << T << ")";
        EXPECT_EQ(s.statusOfP, Status::ok) << "saturationOfP at T " << T;
        for (int p = 0; p < saturationPropertyCount; ++p) {
            const auto expectWithin = [&](const char* call, double input, double d,
                                          double condition) {
                if (std::isnan(d)) {
                    return;
                }
                ++compared;
                const double allowed = saturationBoundOf(T, condition);
                char row[300];
                std::snprintf(row, sizeof row,
                              "%s(%.17g) at T %.17g K, %s: deviation %.3g, condition %.3g, "
                              "allowed %.3g",
                              call, input, T, saturationPropertyInfo[p].name, d, condition,
                              allowed);
                EXPECT_LE(std::fabs(d), allowed) << row;
            };
            expectWithin("saturationOfT", T, s.ofT[p], s.conditionOfT[p]);
            expectWithin("saturationOfP", s.p_kPa, s.ofP[p], s.conditionOfP[p]);
        }
    }
    EXPECT_GT(compared, 500 / sampleDivisor);
}

// Round trips through the engine alone, over the single-phase states of the
// sample grid.
std::vector<GridPoint> singlePhasePoints() {
    EngineGrid grid = sampleGrid();
    grid.saturationTstep_K = 0.0;
    return pointsOf(grid);
}

double ulpOf(double x) { return std::nextafter(std::fabs(x), INFINITY) - std::fabs(x); }

// p(T, rho(T, p)) = p to 4 ulp where p is a well-conditioned function of rho:
// (rho/p)(dp/drho)_T and the terms of the sum, (1 + |Z - 1|) / Z, both within
// 1.25 (gas and vapour; in a liquid a rounding of rho moves p by up to 1e8
// ulp at low pressure). The evaluated pressure, rho R T (1 + delta alphaR_d),
// rounds four times (up to 2 ulp): the solved density carries that once, as
// the Newton step's residual, and the pressure evaluated again at it once
// more, so 2 ulp is beyond double arithmetic; a few states of the grid need 4.
TEST(EngineRoundTrips, PressureThroughDensityToFourUlp) {
    int compared = 0;
    for (const GridPoint& point : singlePhasePoints()) {
        const State tp = stateOfTP(point.T_K, point.p_kPa);
        ASSERT_TRUE(tp.status == Status::ok || tp.status == Status::extrapolated)
            << "stateOfTP(" << point.T_K << ", " << point.p_kPa << ")";
        const double densityCondition = tp.rho / (tp.p * tp.dRhoDp);
        const double terms = (1.0 + std::fabs(tp.Z - 1.0)) / tp.Z;
        if (densityCondition > 1.25 || terms > 1.25) {
            continue;
        }
        ++compared;
        const State td = stateOfTD(point.T_K, tp.rho);
        char row[200];
        std::snprintf(row, sizeof row, "T %.17g K, p %.17g kPa: rho %.17g kg/m3, back %.17g kPa",
                      point.T_K, point.p_kPa, tp.rho, td.p);
        EXPECT_LE(std::fabs(td.p - point.p_kPa), 4.0 * ulpOf(point.p_kPa)) << row;
    }
    EXPECT_GT(compared, 300 / sampleDivisor);
}

// T at (p, h(T, p)) and at (p, s(T, p)) is T, within the conditioning
// allowance: each call's rounding of h is about unit roundoff times the terms
// it sums (evaluation_rounding.h), and moves T by that over cp (T times that
// over cp for s); the temperature itself is rounded once.
TEST(EngineRoundTrips, TemperatureThroughEnthalpyAndEntropy) {
    int compared = 0;
    for (const GridPoint& point : singlePhasePoints()) {
        const State tp = stateOfTP(point.T_K, point.p_kPa);
        const State ph = stateOfPH(point.p_kPa, tp.h);
        const State ps = stateOfPS(point.p_kPa, tp.s);
        const double T = point.T_K;
        const Precise rho(tp.rho / FluidConstants::Mw), Tp(T);
        const double hTerms = enthalpyTermsOf(rho, Tp).toDouble();
        const double sTerms = entropyTermsOf(rho, Tp).toDouble();
        const double byH = conditionAllowance * unitRoundoff * (T + 2.0 * hTerms / tp.cp);
        const double byS = conditionAllowance * unitRoundoff * T * (1.0 + 2.0 * sTerms / tp.cp);
        char row[300];
        std::snprintf(row, sizeof row,
                      "T %.17g K, p %.17g kPa: h %.17g -> T %.17g, s %.17g -> T %.17g", T,
                      point.p_kPa, tp.h, ph.T, tp.s, ps.T);
        EXPECT_LE(std::fabs(ph.T - T), byH) << row << " (allowed " << byH << ")";
        EXPECT_LE(std::fabs(ps.T - T), byS) << row << " (allowed " << byS << ")";
        ++compared;
    }
    EXPECT_GT(compared, 700 / sampleDivisor);
}

// Tsat(psat(T)) = T, within the conditioning allowance of both calls: the
// vapour pressure's error, carried to T through dlnT/dlnp (Clapeyron), and
// the saturation temperature's own (saturationAt's condition numbers).
TEST(EngineRoundTrips, SaturationTemperatureThroughVapourPressure) {
    for (const double T : saturationTemperaturesOf(166.0, 1.0, 5 * sampleDivisor)) {
        if (T > 441.0) {
            continue;
        }
        const SaturationResult exact = saturationAt(T);
        ASSERT_TRUE(exact.resolved) << "no precise equilibrium at T " << T;
        const Saturation ofT = saturationOfT(T);
        const Saturation ofP = saturationOfP(ofT.p);
        const double dlnpdlnT = ofT.latentHeat / (T * (ofT.vapour.v - ofT.liquid.v)) * T / ofT.p;
        const int Tsat = static_cast<int>(SaturationProperty::T);
        const int psat = static_cast<int>(SaturationProperty::p);
        const double condition = exact.conditionOfP[Tsat] + exact.conditionOfT[psat] / dlnpdlnT;
        const double allowed = conditionAllowance * unitRoundoff * T * condition;
        char row[200];
        std::snprintf(row, sizeof row, "T %.17g K: psat %.17g kPa, Tsat %.17g K (allowed %.3g)", T,
                      ofT.p, ofP.T, allowed);
        EXPECT_LE(std::fabs(ofP.T - T), allowed) << row;
    }
}

}  // namespace
