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

// The states where korva-worksheet-accuracy found each function's worst,
// checked here against the 128-bit solution: the small grid above passes far
// from them, and the bounds are set by them.
TEST(DocumentedAccuracy, TheDenseSurveysWorstStatesStayWithinTheirBounds) {
    const GridState worstStates[] = {
        // the dense grid's (0.25 K, 50 pressures a decade)
        {434.75, 1659.5869074375598},
        {433.5, 1584.8931924611143},
        {455.25, 2290.867652767775},
        {210.75, 4.365158322401661},
        {271.75, 50000.0},
        {409.75, 50000.0},
        {433.0, 1584.8931924611143},
        {456.75, 2290.867652767775},
        {465.75, 2884.031503126606},
        {511.75, 3019.951720402019},
        {505.0, 9549.92586021437},
        {510.25, 3801.8939632056126},
        {991.25, 21877.61623949552},
        // the finer grid's over 400-520 K and 0.5-5 MPa (0.1 K, 200 a decade)
        {432.9, 1581.1388300841897},
        {456.0, 2311.9051069963016},
        {434.0, 1599.447554845699},
        {455.5, 2259.279721874612},
        {434.1, 1617.9682846481414},
        {455.6, 2420.861837920497},
        {500.2, 3228.271145173278},
        {502.5, 3706.5512065045873},
        {504.8, 2978.310717645052},
        {434.6, 1655.6556074129555},
        {400.3, 899.4354575643939},
    };
    double worstVolume = 0.0;
    for (const GridState& state : worstStates) {
        const auto deviations = stateDeviations(state.T_K, state.p_kPa);
        ASSERT_TRUE(deviations) << show(state.T_K) << " K, " << show(state.p_kPa) << " kPa";
        const int region = static_cast<int>(regionOf(state.T_K, state.p_kPa));
        for (int f = 0; f < stateFunctionCount; ++f) {
            EXPECT_LE(std::fabs((*deviations)[f]), documentedStateBounds[f].worst[region])
                << stateFunctionInfo[f].name << ", " << regionNames[region] << ": " << show((*deviations)[f])
                << " at " << show(state.T_K) << " K, " << show(state.p_kPa) << " kPa";
        }
        if (region != static_cast<int>(Region::critical)) {
            worstVolume = std::fmax(worstVolume, std::fabs((*deviations)[static_cast<int>(StateFunction::VofTP)]));
        }
    }
    // What the documentation once claimed outside the critical region (0.14 %)
    // is exceeded here: the states are the ones that matter.
    EXPECT_GT(worstVolume, 3e-3);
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
