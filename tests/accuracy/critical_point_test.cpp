#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "fluid/constants.h"
#include "states/critical_point.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_critical_coexistence.h"

using namespace korva;

namespace {

// The shipped constants are the nearest doubles to the critical point found
// at 256 bits, and the search agrees with itself at 192 bits well beyond a
// double: a converged root, not one it stalled near.
TEST(EquationCriticalPoint, ConstantsAreTheRoundedPreciseCriticalPoint) {
    using Coarse = Multiprecision<192>;
    const PreciseCriticalPoint<Fine> fine = criticalPointOf<Fine>();
    const PreciseCriticalPoint<Coarse> coarse = criticalPointOf<Coarse>();
    const Fine fineRho = fine.rho * Fine(FluidConstants::Mw);
    const Coarse coarseRho = coarse.rho * Coarse(FluidConstants::Mw);
    char row[300];
    std::snprintf(row, sizeof row, "precise: T %.17g K, p %.17g kPa, rho %.17g kg/m3",
                  fine.T.toDouble(), fine.p.toDouble(), fineRho.toDouble());
    EXPECT_EQ(EquationCriticalPoint::T_K, fine.T.toDouble()) << row;
    EXPECT_EQ(EquationCriticalPoint::p_kPa, fine.p.toDouble()) << row;
    EXPECT_EQ(EquationCriticalPoint::rho_kgPerM3, fineRho.toDouble()) << row;
    EXPECT_EQ(EquationCriticalPoint::TLow_K, (fine.T - Fine(fine.T.toDouble())).toDouble()) << row;
    // Agreement to a long double (64 bits) is well past what a double holds.
    EXPECT_EQ(coarse.T.toLongDouble(), fine.T.toLongDouble()) << row;
    EXPECT_EQ(coarse.p.toLongDouble(), fine.p.toLongDouble()) << row;
    EXPECT_EQ(coarseRho.toLongDouble(), fineRho.toLongDouble()) << row;
    // At the point found, the slope vanishes to the working precision relative
    // to its size a percent away in density.
    const Fine slope = preciseStateOf(fine.rho, fine.T).dPdRho;
    const Fine nearby = preciseStateOf(fine.rho * Fine(1.01), fine.T).dPdRho;
    EXPECT_LT(std::fabs((slope / nearby).toDouble()), 1e-40) << row;
}

}  // namespace
