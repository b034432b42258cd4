#include "states/flash_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/state.h"

using namespace korva;

namespace {

std::string show(double x) {
    std::ostringstream out;
    out << std::setprecision(17) << x;
    return out.str();
}

double caloricOf(const State& s, Caloric given) { return given == Caloric::enthalpy ? s.h : s.s; }

// The side a start names, or none.
Phase sideOf(const std::optional<FlashStart>& start) { return start ? start->side : Phase::none; }

}  // namespace

// The side test is what keeps a two-phase value from a one-phase answer. A
// value on the saturation line or within the margin of it must come only as
// a candidate (its side to be confirmed against the saturation temperature,
// which must then be right to a tenth of the tolerance); one twice the
// margin beyond a saturated phase's gets that phase outright, and the middle
// of the dome is a mixture. Between the table's isobars (every 0.002 in
// ln p, far finer than they lie) this holds the interpolated saturated values
// to their bounds.
TEST(FlashStart, NamesASideOnlyClearOfTheSaturationLine) {
    const double top = 0.97 * EquationCriticalPoint::p_kPa;
    int checked = 0;
    // The isobars by our own log and exp, so that every machine checks the
    // same pressures (the C library's exp answers by the processor's features).
    for (double lnP = elementary::log(3e-4); lnP < elementary::log(top); lnP += 0.002) {
        const double p = elementary::exp(lnP);
        const Saturation sat = saturationOfP(p);
        ASSERT_EQ(sat.status, Status::ok) << show(p);
        for (const Caloric given : {Caloric::enthalpy, Caloric::entropy}) {
            const double liquid = caloricOf(sat.liquid, given);
            const double vapour = caloricOf(sat.vapour, given);
            const double margin = given == Caloric::enthalpy ? flashSideMargin_kJPerKg
                                                             : flashSideMargin_kJPerKg / sat.T;
            SCOPED_TRACE(testing::Message()
                         << "p " << show(p) << " kPa, " << (given == Caloric::enthalpy ? "h" : "s")
                         << " saturated " << show(liquid) << " to " << show(vapour));
            for (const double onLine : {liquid, vapour}) {
                const std::optional<FlashStart> start = flashStartOf(p, onLine, given);
                ASSERT_TRUE(start.has_value()) << show(onLine);
                EXPECT_TRUE(start->nearSaturation) << show(onLine);
                // Next to the line Tsat is the series' (within 2 ulp of the
                // equation's), which confirms the side.
                EXPECT_LE(std::fabs(start->Tsat - sat.T), 1e-8 * sat.T)
                    << show(start->Tsat) << " against " << show(sat.T);
            }
            EXPECT_EQ(sideOf(flashStartOf(p, 0.5 * (liquid + vapour), given)), Phase::twoPhase);
            const std::optional<FlashStart> liquidStart =
                flashStartOf(p, liquid - 2.0 * margin, given);
            const std::optional<FlashStart> vapourStart =
                flashStartOf(p, vapour + 2.0 * margin, given);
            ASSERT_TRUE(liquidStart.has_value() && vapourStart.has_value());
            EXPECT_EQ(liquidStart->side, Phase::liquid);
            EXPECT_EQ(vapourStart->side, Phase::vapour);
            EXPECT_FALSE(liquidStart->nearSaturation || vapourStart->nearSaturation);
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

// Next to the saturation line the flash confirms the side against the
// table's saturation temperature, and where T lies within its tolerance it
// solves the phase equilibrium instead: either way a state a hair from
// saturation (a part in 10^6, 10^9 of the vapour pressure) comes back in its
// phase, at its T.
TEST(FlashStart, StatesNextToTheSaturationLineKeepTheirPhase) {
    for (double T = 170.0; T < 436.0; T += 13.3) {
        const double ps = saturationOfT(T).p;
        for (const double factor : {1.0 + 1e-6, 1.0 - 1e-6, 1.0 + 1e-9, 1.0 - 1e-9}) {
            const State a = stateOfTP(T, ps * factor);
            SCOPED_TRACE(testing::Message() << "T " << show(T) << " K, p " << show(a.p) << " kPa, "
                                            << phaseText(a.phase));
            ASSERT_EQ(a.status, Status::ok);
            for (const State& b : {stateOfPH(a.p, a.h), stateOfPS(a.p, a.s)}) {
                ASSERT_EQ(b.status, Status::ok);
                EXPECT_EQ(b.phase, a.phase);
                EXPECT_LE(std::fabs(b.T - a.T), 1e-13 * a.T) << show(b.T);
            }
        }
    }
}

// Next to the saturation line the start is the saturated phase carried along
// its isobar on the table's slopes there. A part in 10^5 of the vapour
// pressure from the line (a few hundredths of a millikelvin to a
// millikelvin) it must lie close enough to the state for one Newton step to
// settle, 1e-8 of T and of the density (at most 6.5e-10 and 1.7e-8 seen, at
// 440 K where the slopes change fastest; below 430 K 2.5e-11 and 5.5e-10).
// A part in 10^3 away it is still within 1e-8.
TEST(FlashStart, StartsNextToTheLineWithinAStepOfTheState) {
    for (double T = 166.0; T <= 440.0; T += 6.85) {
        const double ps = saturationOfT(T).p;
        for (const double factor : {1.0 + 1e-5, 1.0 - 1e-5, 1.0 + 1e-3, 1.0 - 1e-3}) {
            const State s = stateOfTP(T, ps * factor);
            ASSERT_EQ(s.status, Status::ok);
            const double rho = s.rho / FluidConstants::Mw;
            const bool hair = std::fabs(factor - 1.0) < 1e-4;
            for (const Caloric given : {Caloric::enthalpy, Caloric::entropy}) {
                const std::optional<FlashStart> start = flashStartOf(s.p, caloricOf(s, given), given);
                SCOPED_TRACE(testing::Message() << "T " << show(T) << " K, p " << show(s.p)
                                                << " kPa, " << phaseText(s.phase));
                ASSERT_TRUE(start.has_value());
                if (!start->nearSaturation) {
                    EXPECT_FALSE(hair);
                    continue;
                }
                EXPECT_EQ(start->side, s.phase);
                const double bound = T > 435.0 || !hair ? 1e-8 : 1e-9;
                EXPECT_LE(std::fabs(start->T - T), (hair ? 1e-9 : 1e-8) * T) << show(start->T);
                EXPECT_LE(std::fabs(start->rho - rho), bound * rho) << show(start->rho);
            }
        }
    }
}

// The start only saves Newton steps (they decide the answer's bits), but a
// start far off would cost the steps the table is there to save: over states
// of every one-phase region it lies within 1e-3 of T and 2e-2 of the density
// (at most 1.1e-4 and 1.6e-3 seen), on the state's side.
TEST(FlashStart, StartsWithinAFewDigitsOfTheState) {
    const double pc = EquationCriticalPoint::p_kPa;
    int checked = 0;
    for (double lnP = elementary::log(3e-4); lnP < elementary::log(50000.0); lnP += 0.093) {
        const double p = elementary::exp(lnP);
        for (double T = 166.0; T < 1000.0; T += 7.3) {
            const State s = stateOfTP(T, p);
            if (s.status != Status::ok && s.status != Status::extrapolated) {
                continue;
            }
            for (const Caloric given : {Caloric::enthalpy, Caloric::entropy}) {
                const std::optional<FlashStart> start = flashStartOf(p, caloricOf(s, given), given);
                if (!start) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "T " << show(T) << " K, p " << show(p)
                                                << " kPa, " << phaseText(s.phase));
                const Phase side = p > pc                            ? Phase::supercritical
                                   : s.phase == Phase::supercritical ? Phase::vapour
                                                                     : s.phase;
                EXPECT_EQ(start->side, side);
                if (start->nearSaturation) {
                    continue;
                }
                EXPECT_LE(std::fabs(start->T - T), 1e-3 * T) << show(start->T);
                const double rho = s.rho / FluidConstants::Mw;
                EXPECT_LE(std::fabs(start->rho - rho), 2e-2 * rho) << show(start->rho);
                ++checked;
            }
        }
    }
    // Most states are started: only those within a few percent of the
    // critical pressure are not.
    EXPECT_GT(checked, 5000);
}

// Where the table does not answer: beyond its pressures, within a few percent
// of the critical pressure, and for values that are no number.
TEST(FlashStart, AnswersNothingWhereItDoesNotReach) {
    const double pc = EquationCriticalPoint::p_kPa;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double p : {1e-6, 2e-4, pc, 0.99 * pc, 1.01 * pc, 60000.0, 0.0, -1.0, nan}) {
        EXPECT_FALSE(flashStartOf(p, 300.0, Caloric::enthalpy).has_value()) << show(p);
    }
    EXPECT_FALSE(flashStartOf(100.0, nan, Caloric::enthalpy).has_value());
}

// The same table starts the density of a (T, p) state, on the side the
// saturation line's series names. Where it answers (every one-phase region
// but the box around the critical point, within a few percent of the
// critical pressure and next to the saturation line) it lies within 5e-4 of
// the density (2.1e-4 seen, next to that box), and for 95 % of the states
// within 1e-6, so that one or two Newton steps settle. The steps, not the
// start, decide the answer: started from the saturation line instead, the
// state is the same root of the equation, within the rounding noise of its
// pressure (6.6e-15 seen, next to the critical point).
TEST(FlashStart, StartsTheDensityOfATemperatureAndPressure) {
    int started = 0;
    int close = 0;
    int states = 0;
    for (double lnP = elementary::log(3e-4); lnP < elementary::log(50000.0); lnP += 0.093) {
        const double p = elementary::exp(lnP);
        for (double T = 166.0; T < 1000.0; T += 7.3) {
            const State s = stateOfTP(T, p);
            if (s.status != Status::ok && s.status != Status::extrapolated) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "T " << show(T) << " K, p " << show(p) << " kPa, "
                                            << phaseText(s.phase));
            ++states;
            const State fromTheLine = stateOfTPFromTheLine(T, p);
            EXPECT_EQ(fromTheLine.phase, s.phase);
            EXPECT_LE(std::fabs(fromTheLine.rho - s.rho), 1e-13 * s.rho) << show(fromTheLine.rho);
            const double rho = s.rho / FluidConstants::Mw;
            const double start = densityStartOf(T, p, s.phase);
            if (std::isnan(start)) {
                continue;
            }
            ++started;
            EXPECT_LE(std::fabs(start - rho), 5e-4 * rho) << show(start);
            close += std::fabs(start - rho) <= 1e-6 * rho ? 1 : 0;
        }
    }
    EXPECT_GT(started, 9 * states / 10);
    EXPECT_GT(close, 95 * started / 100);
    // Nothing around the critical point, within a few percent of the critical
    // pressure, beyond the table's pressures or temperatures, or for no number.
    const double pc = EquationCriticalPoint::p_kPa;
    for (const double p : {1e-6, 2e-4, pc, 0.99 * pc, 1.01 * pc, 60000.0, 0.0, -1.0}) {
        EXPECT_TRUE(std::isnan(densityStartOf(300.0, p, Phase::liquid))) << show(p);
    }
    EXPECT_TRUE(std::isnan(densityStartOf(450.0, 2500.0, Phase::supercritical)));
    EXPECT_TRUE(std::isnan(densityStartOf(1200.0, 100.0, Phase::vapour)));
    EXPECT_TRUE(std::isnan(densityStartOf(std::numeric_limits<double>::quiet_NaN(), 100.0, Phase::vapour)));
}
