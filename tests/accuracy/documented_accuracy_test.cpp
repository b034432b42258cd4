#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/accuracy/accuracy_survey.h"
#include "tests/accuracy/documented_bounds.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"
#include "tests/check_values.h"

using namespace korva;

// The accuracy tool on a small grid (a subset of the documented one): no
// deviation may exceed its region's documented bound. The precise solution
// itself is held to the last bit by a second evaluation at twice the
// precision.

namespace {

// Every fifth temperature and every fourth pressure of the documented grid,
// and every fifth temperature and twentieth pressure of its critical box.
SurveyGrid smallGrid() {
    SurveyGrid grid;
    grid.Tstep_K = 12.5;
    grid.pressuresPerDecade = 3;
    grid.criticalTstep_K = 2.5;
    grid.criticalPstep_kPa = 100.0;
    return grid;
}

const SurveyResult& smallSurvey() {
    static const SurveyResult result = runSurvey(smallGrid(), 5.0, nullptr);
    return result;
}

}  // namespace

TEST(DocumentedAccuracy, BoundsAreListedInTheToolsOrder) {
    for (int f = 0; f < stateFunctionCount; ++f) {
        EXPECT_STREQ(documentedStateBounds[f].function, stateFunctionInfo[f].name);
    }
    for (int f = 0; f < saturationFunctionCount; ++f) {
        EXPECT_STREQ(documentedSaturationBounds[f].function, saturationFunctionInfo[f].name);
    }
}

TEST(DocumentedAccuracy, NoStateDeviatesBeyondItsRegionsBound) {
    const SurveyResult& result = smallSurvey();
    for (int r = 0; r < regionCount; ++r) {
        ASSERT_GT(result.statesPerRegion[r], 0) << "the small grid misses " << regionNames[r];
        EXPECT_EQ(result.unresolvedPerRegion[r], 0)
            << regionNames[r] << ": states without a precise state on the solver's branch";
        for (int f = 0; f < stateFunctionCount; ++f) {
            const Summary& s = result.byRegion[f][r];
            EXPECT_LE(std::fabs(s.worst), documentedStateBounds[f].worst[r])
                << stateFunctionInfo[f].name << ", " << regionNames[r] << ": "
                << show(s.worst) << " at " << show(s.worstAt.T_K) << " K, "
                << show(s.worstAt.p_kPa) << " kPa";
        }
    }
}

TEST(DocumentedAccuracy, SaturationFunctionsStayWithinTheirOffsetFromTheEquation) {
    // The saturation line alone: a grid of one state.
    SurveyGrid oneState;
    oneState.Tmin_K = oneState.Tmax_K = 300.0;
    oneState.pmin_kPa = oneState.pmax_kPa = 100.0;
    oneState.criticalTstep_K = 0.0;
    const SurveyResult result = runSurvey(oneState, 5.0, nullptr);
    for (int f = 0; f < saturationFunctionCount; ++f) {
        const Summary& s = result.saturation[f];
        ASSERT_GT(s.states, 50);
        EXPECT_LE(std::fabs(s.worst), documentedSaturationBounds[f].worst)
            << saturationFunctionInfo[f].name << ": " << show(s.worst) << " at "
            << show(s.worstAt.T_K) << " K";
    }
    // The normal boiling point both ways, to the digits they are quoted with.
    EXPECT_TRUE(agreesToDigits(result.normalBoilingAncillary_K, 322.1994, 7));
    EXPECT_TRUE(agreesToDigits(result.normalBoilingEquation_K, 322.2016, 7));
}

// The reported precision holds every digit a double can show: the density
// root, and the properties there, agree with the same solve at 256 bits.
TEST(DocumentedAccuracy, PreciseSolutionIsResolvedToTheLastBit) {
    struct Row {
        double T, p;
    };
    const Row rows[] = {{165.0, 0.001},  {300.0, 50.0},     {300.0, 50000.0}, {441.0, 1860.0},
                        {442.0, 1874.0}, {441.81, 1869.0}, {1000.0, 0.001}};
    for (const Row& row : rows) {
        const Branch branch = branchOfShippedSolver(row.T, row.p);
        const auto rho = densityOnBranch<Precise>(row.T, row.p, branch);
        const auto rho256 = densityOnBranch<Multiprecision<256>>(row.T, row.p, branch);
        ASSERT_TRUE(rho && rho256) << show(row.T) << " K, " << show(row.p) << " kPa";
        const auto a = preciseStateOf(*rho, Precise(row.T));
        const auto b = preciseStateOf(*rho256, Multiprecision<256>(row.T));
        const auto agree = [](const auto& x, const auto& y) {
            return std::fabs(x.toLongDouble() / y.toLongDouble() - 1.0L) < 1e-18L;
        };
        EXPECT_TRUE(agree(a.rho, b.rho) && agree(a.p, b.p) && agree(a.h, b.h) && agree(a.s, b.s))
            << show(row.T) << " K, " << show(row.p) << " kPa";
        EXPECT_TRUE(agreesToDigits(a.p.toDouble(), row.p, 15))
            << "the root gives back its pressure: " << show(a.p.toDouble());
    }
}
