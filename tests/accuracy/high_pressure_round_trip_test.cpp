#include <cmath>
#include <cstdio>
#include <limits>

#include <gtest/gtest.h>

#include "tests/accuracy/accuracy_survey.h"
#include "tests/accuracy/documented_bounds.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_roots.h"
#include "tests/accuracy/shipped_values.h"
#include "tests/check_values.h"

using namespace korva;

// The inverse functions above 10 Pc, up to the top of the published range:
// each round trip through the (T, p) functions comes back within what the
// documented accuracy of both legs allows.

namespace {

constexpr double Ttp = 165.0;

// Exact isobaric heat capacity (kJ/(kg K)) by a central difference of the
// precise enthalpy; 0.01 K is far inside the range where cp changes.
double cpOf(double T, double p) {
    const auto hAt = [p](double T_K) {
        const Precise rho = *densityOnBranch<Precise>(T_K, p, branchOfShippedSolver(T_K, p));
        return preciseStateOf(rho, Precise(T_K)).h;
    };
    const double dT = 0.01;
    return ((hAt(T + dT) - hAt(T - dT)) / Precise(2.0 * dT)).toDouble();
}

// How far a round trip may land from its start at (T, p): the documented
// worst deviations of the two legs, the first carried through the isobar.
struct RoundTripBounds {
    double TofPH_K;
    double TofPS_K;
    double HofPS_kJkg;
};

RoundTripBounds roundTripBoundsAt(double T, double p) {
    const int region = static_cast<int>(regionOf(T, p));
    const auto bound = [region](StateFunction f) {
        return documentedStateBounds[static_cast<int>(f)].worst[region];
    };
    const double cp = cpOf(T, p);
    // The shipped enthalpy is the exact one of a state within bound(HofTP)/cp
    // of T, which TofPH answers within bound(TofPH); likewise for the entropy,
    // with ds = cp dT / T. An entropy off by e lands on a state whose enthalpy
    // is off by T e (dh = T ds along the isobar).
    return {bound(StateFunction::TofPH) + bound(StateFunction::HofTP) / cp,
            bound(StateFunction::TofPS) + bound(StateFunction::SofTP) * T / cp,
            bound(StateFunction::HofPS) + bound(StateFunction::SofTP) * T +
                bound(StateFunction::HofTP)};
}

struct Worst {
    double value = 0.0;
    double T = 0.0;
    double p = 0.0;
    void see(double deviation, double T_K, double p_kPa) {
        if (std::fabs(deviation) > std::fabs(value)) {
            value = deviation;
            T = T_K;
            p = p_kPa;
        }
    }
};

}  // namespace

TEST(HighPressureRoundTrips, ComeBackWithinTheDocumentedAccuracy) {
    const double pressures[] = {18690.5, 20000.0, 25000.0, 30000.0, 40000.0, 50000.0};
    const double temperatures[] = {165.0, 170.0, 200.0, 250.0, 300.0, 350.0, 400.0, 430.0,
                                   441.81, 460.0, 500.0, 600.0, 800.0, 1000.0};
    Worst tofph, tofps, hofps;
    for (double p : pressures) {
        for (double T : temperatures) {
            const RoundTripBounds bounds = roundTripBoundsAt(T, p);
            const double h = shipped::HofTP(T, p);
            const double s = shipped::SofTP(T, p);
            const double dT_h = shipped::TofPH(p, h) - T;
            const double dT_s = shipped::TofPS(p, s) - T;
            const double dh = shipped::HofPS(p, s) - h;
            EXPECT_LE(std::fabs(dT_h), bounds.TofPH_K) << "TofPH at T " << show(T) << " p " << show(p);
            EXPECT_LE(std::fabs(dT_s), bounds.TofPS_K) << "TofPS at T " << show(T) << " p " << show(p);
            EXPECT_LE(std::fabs(dh), bounds.HofPS_kJkg) << "HofPS at T " << show(T) << " p " << show(p);
            tofph.see(dT_h, T, p);
            tofps.see(dT_s, T, p);
            hofps.see(dh, T, p);
        }
    }
    std::printf("round trips over 18690-50000 kPa, 165-1000 K: worst TofPH %+.2g K (%g K, %g kPa), "
                "TofPS %+.2g K (%g K, %g kPa), HofPS %+.2g kJ/kg (%g K, %g kPa)\n",
                tofph.value, tofph.T, tofph.p, tofps.value, tofps.T, tofps.p, hofps.value, hofps.T,
                hofps.p);
}

TEST(HighPressureRoundTrips, FiftyMegapascalIsTheLastPressureSearched) {
    const double limit = 50000.0;
    const double above = std::nextafter(limit, std::numeric_limits<double>::infinity());
    const double T = 300.0;
    const RoundTripBounds bounds = roundTripBoundsAt(T, limit);
    const double h = shipped::HofTP(T, limit);
    const double s = shipped::SofTP(T, limit);
    EXPECT_NEAR(shipped::TofPH(limit, h), T, bounds.TofPH_K);
    EXPECT_NEAR(shipped::TofPS(limit, s), T, bounds.TofPS_K);
    EXPECT_NEAR(shipped::HofPS(limit, s), h, bounds.HofPS_kJkg);
    EXPECT_EQ(shipped::TofPH(above, h), Ttp);
    EXPECT_EQ(shipped::TofPS(above, s), Ttp);
    EXPECT_EQ(shipped::HofPS(above, s), shipped::HofTP(Ttp, above));
}
