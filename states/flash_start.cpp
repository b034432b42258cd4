#include "states/flash_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/range.h"

namespace korva {

using namespace FluidConstants;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// One state on an isobar: what the estimate interpolates (T and ln rho
// against h or s) with the slopes that make it cubic (1/cp, T/cp and the
// expansivity).
struct Knot {
    double T;            // K
    double h;            // kJ/kg
    double s;            // kJ/(kg K)
    double lnRho;        // ln of mol/dm3
    double cp;           // kJ/(kg K)
    double expansivity;  // 1/K: -(d ln rho/dT) along the isobar
};

double caloricOf(const Knot& k, Caloric given) { return given == Caloric::enthalpy ? k.h : k.s; }
// (dT/dh)_p = 1/cp, (dT/ds)_p = T/cp.
double temperatureSlope(const Knot& k, Caloric given) {
    return given == Caloric::enthalpy ? 1.0 / k.cp : k.T / k.cp;
}

Knot knotOf(const State& s) {
    return Knot{s.T, s.h, s.s, elementary::log(s.rho / Mw), s.cp, s.expansivity};
}

// One isobar: below the critical pressure its liquid and its vapour, each
// ending at the saturated phase, with the saturated values the side test
// interpolates; above it one branch (in `liquid`).
struct Isobar {
    std::vector<Knot> liquid;
    std::vector<Knot> vapour;
    bool usable = false;
    double inverseTsat = notANumber;  // 1/T is nearly straight in ln p
    double hLiq = notANumber;
    double hVap = notANumber;
    double sLiq = notANumber;
    double sVap = notANumber;
    double rhoLiq = notANumber;  // mol/dm3
    double rhoVap = notANumber;
};

// The temperatures of the knots: closer where cp changes fast, near the
// critical temperature, wider in the gas far above it.
std::vector<double> knotTemperatures() {
    std::vector<double> T;
    const auto span = [&T](double from, double to, double step) {
        for (double t = from; t < to - 0.5 * step; t += step) {
            T.push_back(t);
        }
    };
    span(EngineRange::Tmin_K, 400.0, 10.0);
    span(400.0, 430.0, 5.0);
    span(430.0, 436.0, 2.0);
    span(436.0, 450.0, 0.5);
    span(450.0, 470.0, 2.0);
    span(470.0, 500.0, 5.0);
    span(500.0, EngineRange::Tmax_K, 20.0);
    T.push_back(EngineRange::Tmax_K);
    return T;
}

// Isobars evenly spaced in ln p: grids below the critical pressure, where
// the saturation line divides each, one above; between them (within a few
// percent of the critical pressure) the table does not answer.
struct Grid {
    double lnP0;
    double step;
    int count;
    std::vector<Isobar> isobars;
};

constexpr double belowLowest_kPa = 2.5e-4;  // just above the vapour pressure at 165 K
// Towards the critical pressure the saturated values steepen (as a power of
// pc - p), and there the isobars lie closer: from 50 kPa the saturated values
// alone (the side test needs them finer than the start needs its knots),
// from 0.8 pc knots and all.
constexpr double middleBelow_kPa = 50.0;
constexpr double nearBelow_kPa = 0.8 * EquationCriticalPoint::p_kPa;
constexpr double belowHighest_kPa = 0.97 * EquationCriticalPoint::p_kPa;
constexpr double aboveLowest_kPa = 1.02 * EquationCriticalPoint::p_kPa;
constexpr double aboveHighest_kPa = EngineRange::pmax_kPa;
constexpr double belowStep = 0.125;
constexpr double middleBelowStep = 0.03;
constexpr double nearBelowStep = 0.01;
constexpr double aboveStep = 0.1;

// A state at (T, p) on the branch asked for, or none (a knot too near the
// saturation line for stateOfTP to answer that branch is left out).
bool addKnot(std::vector<Knot>& knots, double T, double p, Phase wanted) {
    const State s = stateOfTP(T, p);
    const bool stated = s.status == Status::ok || s.status == Status::extrapolated;
    const bool onBranch = s.phase == wanted || s.phase == Phase::supercritical;
    if (!stated || !onBranch || !std::isfinite(s.cp) || !std::isfinite(s.expansivity)) {
        return false;
    }
    knots.push_back(knotOf(s));
    return true;
}

Isobar isobarBelow(double p, const std::vector<double>& temperatures, bool withKnots) {
    Isobar isobar;
    const Saturation sat = saturationOfP(p);
    if (sat.status != Status::ok || !std::isfinite(sat.liquid.cp) ||
        !std::isfinite(sat.vapour.cp)) {
        return isobar;
    }
    // Knots nearer than this to the saturation line add nothing the
    // saturated phase does not.
    const double clear = 1e-4 * sat.T;
    for (const double T : temperatures) {
        if (withKnots && T < sat.T - clear) {
            addKnot(isobar.liquid, T, p, Phase::liquid);
        }
    }
    isobar.liquid.push_back(knotOf(sat.liquid));
    isobar.vapour.push_back(knotOf(sat.vapour));
    for (const double T : temperatures) {
        if (withKnots && T > sat.T + clear) {
            addKnot(isobar.vapour, T, p, Phase::vapour);
        }
    }
    isobar.usable = true;
    isobar.inverseTsat = 1.0 / sat.T;
    isobar.hLiq = sat.liquid.h;
    isobar.hVap = sat.vapour.h;
    isobar.sLiq = sat.liquid.s;
    isobar.sVap = sat.vapour.s;
    isobar.rhoLiq = sat.liquid.rho / Mw;
    isobar.rhoVap = sat.vapour.rho / Mw;
    return isobar;
}

Isobar isobarAbove(double p, const std::vector<double>& temperatures) {
    Isobar isobar;
    for (const double T : temperatures) {
        if (!addKnot(isobar.liquid, T, p, Phase::liquid)) {
            return isobar;
        }
    }
    isobar.usable = true;
    return isobar;
}

enum class Layout { belowWithKnots, belowSaturationOnly, above };

// The isobars from `lowest` to `highest` (each one of them), about `step`
// apart in ln p.
Grid gridOf(double lowest, double highest, double step, Layout layout) {
    const double lnLowest = elementary::log(lowest);
    const double span = elementary::log(highest) - lnLowest;
    const int count = static_cast<int>(std::ceil(span / step)) + 1;
    Grid grid{lnLowest, span / (count - 1), count, {}};
    const std::vector<double> temperatures = knotTemperatures();
    for (int k = 0; k < grid.count; ++k) {
        const double p = k == count - 1 ? highest : elementary::exp(grid.lnP0 + k * grid.step);
        grid.isobars.push_back(
            layout == Layout::above
                ? isobarAbove(p, temperatures)
                : isobarBelow(p, temperatures, layout == Layout::belowWithKnots));
    }
    return grid;
}

struct Table {
    Grid below;
    Grid middleBelow;
    Grid nearBelow;
    Grid above;
};

const Table& table() {
    static const Table built{
        gridOf(belowLowest_kPa, nearBelow_kPa, belowStep, Layout::belowWithKnots),
        gridOf(middleBelow_kPa, nearBelow_kPa, middleBelowStep, Layout::belowSaturationOnly),
        gridOf(nearBelow_kPa, belowHighest_kPa, nearBelowStep, Layout::belowWithKnots),
        gridOf(aboveLowest_kPa, aboveHighest_kPa, aboveStep, Layout::above)};
    return built;
}

struct Estimate {
    double T;
    double lnRho;
};

// T and ln rho at the value along one isobar's branch: cubic (Hermite) in the
// value between knots, straight on from the last knot beyond the ends.
Estimate alongBranch(const std::vector<Knot>& knots, double value, Caloric given) {
    const auto straightFrom = [&](const Knot& k) {
        const double dT = (value - caloricOf(k, given)) * temperatureSlope(k, given);
        return Estimate{k.T + dT, k.lnRho - k.expansivity * dT};
    };
    if (!(value > caloricOf(knots.front(), given))) {
        return straightFrom(knots.front());
    }
    if (!(value < caloricOf(knots.back(), given))) {
        return straightFrom(knots.back());
    }
    std::size_t lo = 0;
    std::size_t hi = knots.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (caloricOf(knots[mid], given) <= value ? lo : hi) = mid;
    }
    const Knot& a = knots[lo];
    const Knot& b = knots[hi];
    const double width = caloricOf(b, given) - caloricOf(a, given);
    const double t = (value - caloricOf(a, given)) / width;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    const double h10 = t3 - 2.0 * t2 + t;
    const double h01 = -2.0 * t3 + 3.0 * t2;
    const double h11 = t3 - t2;
    const double slopeA = temperatureSlope(a, given) * width;
    const double slopeB = temperatureSlope(b, given) * width;
    return Estimate{h00 * a.T + h10 * slopeA + h01 * b.T + h11 * slopeB,
                    h00 * a.lnRho - h10 * a.expansivity * slopeA + h01 * b.lnRho -
                        h11 * b.expansivity * slopeB};
}

// Where p lies among the isobars: the four that interpolate it (from `first`,
// shifted inward at the grid's ends) and its weight on each (Lagrange's
// cubic in ln p); first < 0 beyond the grid.
struct Place {
    int first;
    std::array<double, 4> weight;
};

Place placeOf(const Grid& grid, double lnP) {
    // The last isobar is the grid's end: a rounding beyond it is still inside.
    const double u = (lnP - grid.lnP0) / grid.step;
    if (!(u >= 0.0 && u <= grid.count - 1 + 1e-9)) {
        return Place{-1, {}};
    }
    const int first = std::clamp(static_cast<int>(u) - 1, 0, grid.count - 4);
    const double x = u - first;
    return Place{first,
                 {-(x - 1.0) * (x - 2.0) * (x - 3.0) / 6.0, x * (x - 2.0) * (x - 3.0) / 2.0,
                  -x * (x - 1.0) * (x - 3.0) / 2.0, x * (x - 1.0) * (x - 2.0) / 6.0}};
}

const Isobar& isobarAt(const Grid& grid, const Place& at, int j) {
    return grid.isobars[static_cast<std::size_t>(at.first + j)];
}

Estimate between(const Grid& grid, const Place& at, bool liquidBranch, double value,
                 Caloric given) {
    Estimate sum{0.0, 0.0};
    for (int j = 0; j < 4; ++j) {
        const Isobar& isobar = isobarAt(grid, at, j);
        const Estimate e = alongBranch(liquidBranch ? isobar.liquid : isobar.vapour, value, given);
        sum.T += at.weight[static_cast<std::size_t>(j)] * e.T;
        sum.lnRho += at.weight[static_cast<std::size_t>(j)] * e.lnRho;
    }
    return sum;
}

double saturatedAt(const Grid& grid, const Place& at, double Isobar::*member) {
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        sum += at.weight[static_cast<std::size_t>(j)] * (isobarAt(grid, at, j).*member);
    }
    return sum;
}

bool allUsable(const Grid& grid, const Place& at) {
    for (int j = 0; j < 4; ++j) {
        if (!isobarAt(grid, at, j).usable) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<FlashStart> flashStartOf(double p, double value, Caloric given) {
    if (!(p > 0.0) || !std::isfinite(value)) {
        return std::nullopt;
    }
    const Table& t = table();
    const double lnP = elementary::log(p);
    const Place above = placeOf(t.above, lnP);
    if (above.first >= 0) {
        if (!allUsable(t.above, above)) {
            return std::nullopt;
        }
        const Estimate e = between(t.above, above, true, value, given);
        return FlashStart{Phase::supercritical, false,      e.T,       elementary::exp(e.lnRho),
                          notANumber,           notANumber, notANumber};
    }
    const bool near = lnP >= t.nearBelow.lnP0;
    const Grid& grid = near ? t.nearBelow : lnP >= t.middleBelow.lnP0 ? t.middleBelow : t.below;
    const Grid& knotGrid = near ? t.nearBelow : t.below;
    const Place below = placeOf(grid, lnP);
    const Place knotPlace = placeOf(knotGrid, lnP);
    if (below.first < 0 || !allUsable(grid, below) || knotPlace.first < 0 ||
        !allUsable(knotGrid, knotPlace)) {
        return std::nullopt;
    }
    const bool enthalpy = given == Caloric::enthalpy;
    const double Tsat = 1.0 / saturatedAt(grid, below, &Isobar::inverseTsat);
    const double margin = enthalpy ? flashSideMargin_kJPerKg : flashSideMargin_kJPerKg / Tsat;
    const double liquid = saturatedAt(grid, below, enthalpy ? &Isobar::hLiq : &Isobar::sLiq);
    const double vapour = saturatedAt(grid, below, enthalpy ? &Isobar::hVap : &Isobar::sVap);
    // Within the margin of a saturated phase's value, that phase is only a
    // candidate; between the margins the value is a mixture's.
    Phase side = Phase::twoPhase;
    if (value <= liquid + margin) {
        side = Phase::liquid;
    } else if (value >= vapour - margin) {
        side = Phase::vapour;
    }
    const bool nearSaturation = value >= liquid - margin && value <= vapour + margin;
    const Estimate e = side == Phase::twoPhase
                           ? Estimate{Tsat, notANumber}
                           : between(knotGrid, knotPlace, side == Phase::liquid, value, given);
    return FlashStart{side,
                      nearSaturation,
                      e.T,
                      elementary::exp(e.lnRho),
                      Tsat,
                      saturatedAt(grid, below, &Isobar::rhoLiq),
                      saturatedAt(grid, below, &Isobar::rhoVap)};
}

}  // namespace korva
