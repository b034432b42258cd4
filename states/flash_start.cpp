#include "states/flash_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "elementary/elementary.h"
#include "fluid/constants.h"
#include "states/critical_point.h"
#include "states/range.h"
#include "states/saturation_line.h"

namespace korva {

using namespace FluidConstants;

namespace {

// The cubic Hermite basis at t in [0, 1]: the weights of the two ends' values
// (h00, h01) and of their slopes times the interval's width (h10, h11).
struct HermiteBasis {
    double h00, h10, h01, h11;
};

HermiteBasis hermiteBasisOf(double t) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    return {2.0 * t3 - 3.0 * t2 + 1.0, t3 - 2.0 * t2 + t, -2.0 * t3 + 3.0 * t2, t3 - t2};
}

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

// The temperatures of the knots: closer where cp changes fast, near the
// critical temperature, wider in the gas far above it.
struct KnotTemperatures {
    static constexpr std::size_t capacity = 110;
    std::array<double, capacity> T{};
    std::size_t count = 0;

    constexpr KnotTemperatures() {
        span(EngineRange::Tmin_K, 400.0, 10.0);
        span(400.0, 430.0, 5.0);
        span(430.0, 436.0, 2.0);
        span(436.0, 450.0, 0.5);
        span(450.0, 470.0, 2.0);
        span(470.0, 500.0, 5.0);
        span(500.0, EngineRange::Tmax_K, 20.0);
        T[count++] = EngineRange::Tmax_K;
    }
    constexpr void span(double from, double to, double step) {
        // The steps and ends are whole or half kelvins: from + k step is exact.
        for (int k = 0; from + k * step < to - 0.5 * step; ++k) {
            T[count++] = from + k * step;
        }
    }
};
constexpr KnotTemperatures knotTemperatures{};

// The saturated phases at one pressure, which the side test interpolates.
struct Saturated {
    bool usable = false;
    double inverseTsat = notANumber;  // 1/T is nearly straight in ln p
    double hLiq = notANumber;
    double hVap = notANumber;
    double sLiq = notANumber;
    double sVap = notANumber;
    double rhoLiq = notANumber;  // mol/dm3
    double rhoVap = notANumber;
    // The slopes along the isobar at each saturated phase, which carry a
    // state next to the line from it: (dT/dh)_p = 1/cp and
    // -(d ln rho/dh)_p = expansivity/cp, which stay finite towards the
    // critical point where cp and the expansivity do not.
    double inverseCpLiq = notANumber;  // kg K/kJ
    double inverseCpVap = notANumber;
    double expansivityPerCpLiq = notANumber;  // kg/kJ
    double expansivityPerCpVap = notANumber;
};

// Knots along one branch of an isobar, in rising T (and so h and s).
struct Branch {
    const Knot* knots;
    std::size_t count;
    // A knot's index on the branch less that of its temperature among
    // `knotTemperatures` (where no knot was left out).
    std::ptrdiff_t shift = 0;
};

// One isobar: below the critical pressure its liquid knots, then its vapour
// knots, each branch ending at its saturated phase, with the saturated
// values; above it one branch (the "liquid" one). Fixed arrays: the table is
// built without a heap, so a first call cannot fail for want of memory.
struct Isobar {
    Saturated saturated;
    bool usable = false;
    std::array<Knot, KnotTemperatures::capacity + 2> knots{};
    std::size_t liquidCount = 0;
    std::size_t count = 0;
    // Where among `knotTemperatures` the vapour's first knot above its
    // saturated phase lies.
    std::size_t vapourFirst = 0;

    [[nodiscard]] Branch liquid() const { return Branch{knots.data(), liquidCount}; }
    [[nodiscard]] Branch vapour() const {
        return Branch{knots.data() + liquidCount, count - liquidCount,
                      1 - static_cast<std::ptrdiff_t>(vapourFirst)};
    }
    void add(const Knot& k) { knots[count++] = k; }
};

const Saturated& saturatedOf(const Saturated& node) { return node; }
const Saturated& saturatedOf(const Isobar& node) { return node.saturated; }
bool usable(const Saturated& node) { return node.usable; }
bool usable(const Isobar& node) { return node.usable; }

// Isobars evenly spaced in ln p: grids below the critical pressure, where
// the saturation line divides each, one above; between them (within a few
// percent of the critical pressure) the table does not answer.
template <class Node, std::size_t capacity>
struct Grid {
    double lnP0 = 0.0;
    double step = 0.0;
    int count = 0;
    std::array<Node, capacity> nodes{};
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
// Where the density start does not answer (below).
constexpr double criticalBoxTmin_K = 420.0;
constexpr double criticalBoxTmax_K = 500.0;
constexpr double criticalBoxPmin_kPa = 0.5 * EquationCriticalPoint::p_kPa;
constexpr double criticalBoxPmax_kPa = 2.0 * EquationCriticalPoint::p_kPa;
constexpr double belowStep = 0.125;
constexpr double middleBelowStep = 0.03;
constexpr double nearBelowStep = 0.01;
constexpr double aboveStep = 0.1;

// The state at (T, p) as a knot of the branch asked for, or false (a knot
// too near the saturation line for stateOfTP to answer that branch is left
// out).
bool addKnot(Isobar& isobar, double T, double p, Phase wanted) {
    const State s = stateOfTPFromTheLine(T, p);
    const bool stated = s.status == Status::ok || s.status == Status::extrapolated;
    const bool onBranch = s.phase == wanted || s.phase == Phase::supercritical;
    if (!stated || !onBranch || !std::isfinite(s.cp) || !std::isfinite(s.expansivity)) {
        return false;
    }
    isobar.add(knotOf(s));
    return true;
}

// The saturated phases at p; `sat` for the knots at them.
void fillSaturated(Saturated& node, double p, Saturation& sat) {
    sat = saturationOfP(p);
    if (sat.status != Status::ok || !std::isfinite(sat.liquid.cp) ||
        !std::isfinite(sat.vapour.cp) || !std::isfinite(sat.liquid.expansivity) ||
        !std::isfinite(sat.vapour.expansivity)) {
        return;
    }
    node = Saturated{true,
                     1.0 / sat.T,
                     sat.liquid.h,
                     sat.vapour.h,
                     sat.liquid.s,
                     sat.vapour.s,
                     sat.liquid.rho / Mw,
                     sat.vapour.rho / Mw,
                     1.0 / sat.liquid.cp,
                     1.0 / sat.vapour.cp,
                     sat.liquid.expansivity / sat.liquid.cp,
                     sat.vapour.expansivity / sat.vapour.cp};
}

void fill(Saturated& node, double p) {
    Saturation sat;
    fillSaturated(node, p, sat);
}

void fillBelow(Isobar& isobar, double p) {
    Saturation sat;
    fillSaturated(isobar.saturated, p, sat);
    if (!isobar.saturated.usable) {
        return;
    }
    // Knots nearer than this to the saturation line add nothing the
    // saturated phase does not.
    const double clear = 1e-4 * sat.T;
    for (std::size_t j = 0; j < knotTemperatures.count; ++j) {
        if (knotTemperatures.T[j] < sat.T - clear) {
            addKnot(isobar, knotTemperatures.T[j], p, Phase::liquid);
        }
    }
    isobar.add(knotOf(sat.liquid));
    isobar.liquidCount = isobar.count;
    isobar.add(knotOf(sat.vapour));
    isobar.vapourFirst = knotTemperatures.count;
    for (std::size_t j = 0; j < knotTemperatures.count; ++j) {
        if (knotTemperatures.T[j] > sat.T + clear) {
            isobar.vapourFirst = std::min(isobar.vapourFirst, j);
            addKnot(isobar, knotTemperatures.T[j], p, Phase::vapour);
        }
    }
    isobar.usable = true;
}

void fillAbove(Isobar& isobar, double p) {
    for (std::size_t j = 0; j < knotTemperatures.count; ++j) {
        if (!addKnot(isobar, knotTemperatures.T[j], p, Phase::liquid)) {
            return;
        }
    }
    isobar.liquidCount = isobar.count;
    isobar.usable = true;
}

// The isobars from `lowest` to `highest` (each one of them), about `step`
// apart in ln p, each filled by `fillOne`; none if more than the grid holds.
template <class Node, std::size_t capacity, class Fill>
void fillGrid(Grid<Node, capacity>& grid, double lowest, double highest, double step,
              Fill fillOne) {
    const double lnLowest = elementary::log(lowest);
    const double span = elementary::log(highest) - lnLowest;
    const int count = static_cast<int>(std::ceil(span / step)) + 1;
    if (count < 4 || count > static_cast<int>(capacity)) {
        return;
    }
    grid.lnP0 = lnLowest;
    grid.step = span / (count - 1);
    grid.count = count;
    for (int k = 0; k < count; ++k) {
        const double p = k == count - 1 ? highest : elementary::exp(grid.lnP0 + k * grid.step);
        fillOne(grid.nodes[static_cast<std::size_t>(k)], p);
    }
}

// Built in place (a megabyte: never on a stack).
struct Table {
    Grid<Isobar, 128> below;
    Grid<Saturated, 120> middleBelow;
    Grid<Isobar, 24> nearBelow;
    Grid<Isobar, 36> above;

    Table() {
        fillGrid(below, belowLowest_kPa, nearBelow_kPa, belowStep, fillBelow);
        fillGrid(middleBelow, middleBelow_kPa, nearBelow_kPa, middleBelowStep,
                 [](Saturated& node, double p) { fill(node, p); });
        fillGrid(nearBelow, nearBelow_kPa, belowHighest_kPa, nearBelowStep, fillBelow);
        fillGrid(above, aboveLowest_kPa, aboveHighest_kPa, aboveStep, fillAbove);
    }
};

const Table& table() {
    static const Table built;
    return built;
}

struct Estimate {
    double T;
    double lnRho;
};

// T and ln rho at the value along one isobar's branch: cubic (Hermite) in the
// value between knots, straight on from the last knot beyond the ends.
Estimate alongBranch(Branch branch, double value, Caloric given, std::size_t& hint) {
    const Knot* knots = branch.knots;
    const auto straightFrom = [&](const Knot& k) {
        const double dT = (value - caloricOf(k, given)) * temperatureSlope(k, given);
        return Estimate{k.T + dT, k.lnRho - k.expansivity * dT};
    };
    const Knot& last = knots[branch.count - 1];
    if (!(value > caloricOf(knots[0], given))) {
        return straightFrom(knots[0]);
    }
    if (!(value < caloricOf(last, given))) {
        return straightFrom(last);
    }
    // The knot below the value: where the isobar before found it (the
    // isobars' knots lie at the same temperatures, so mostly at the same
    // place), else by halving [lo, lo + n] (its ends' values on either side
    // of it) without a branch: which half holds the value is a coin toss to
    // the processor. The halves overlap where n is odd.
    std::size_t lo = std::min(hint, branch.count - 2);
    if (!(caloricOf(knots[lo], given) <= value && value < caloricOf(knots[lo + 1], given))) {
        lo = 0;
        std::size_t n = branch.count - 1;
        while (n > 1) {
            const std::size_t half = n / 2;
            lo = caloricOf(knots[lo + half], given) <= value ? lo + half : lo;
            n -= half;
        }
    }
    hint = lo;
    const Knot& a = knots[lo];
    const Knot& b = knots[lo + 1];
    const double width = caloricOf(b, given) - caloricOf(a, given);
    const double t = (value - caloricOf(a, given)) / width;
    const auto [h00, h10, h01, h11] = hermiteBasisOf(t);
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

template <class Grid>
Place placeOf(const Grid& grid, double lnP) {
    // The last isobar is the grid's end: a rounding beyond it is still inside.
    const double u = (lnP - grid.lnP0) / grid.step;
    if (grid.count < 4 || !(u >= 0.0 && u <= grid.count - 1 + 1e-9)) {
        return Place{-1, {}};
    }
    const int first = std::clamp(static_cast<int>(u) - 1, 0, grid.count - 4);
    const double x = u - first;
    return Place{first,
                 {-(x - 1.0) * (x - 2.0) * (x - 3.0) / 6.0, x * (x - 2.0) * (x - 3.0) / 2.0,
                  -x * (x - 1.0) * (x - 3.0) / 2.0, x * (x - 1.0) * (x - 2.0) / 6.0}};
}

template <class Grid>
const auto& nodeAt(const Grid& grid, const Place& at, int j) {
    return grid.nodes[static_cast<std::size_t>(at.first) + static_cast<std::size_t>(j)];
}

template <class Grid>
Estimate between(const Grid& grid, const Place& at, bool liquidBranch, double value,
                 Caloric given) {
    Estimate sum{0.0, 0.0};
    std::size_t hint = 0;
    for (int j = 0; j < 4; ++j) {
        const Isobar& isobar = nodeAt(grid, at, j);
        const Estimate e =
            alongBranch(liquidBranch ? isobar.liquid() : isobar.vapour(), value, given, hint);
        sum.T += at.weight[static_cast<std::size_t>(j)] * e.T;
        sum.lnRho += at.weight[static_cast<std::size_t>(j)] * e.lnRho;
    }
    return sum;
}

template <class Grid>
double saturatedAt(const Grid& grid, const Place& at, double Saturated::*member) {
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        sum += at.weight[static_cast<std::size_t>(j)] * (saturatedOf(nodeAt(grid, at, j)).*member);
    }
    return sum;
}

template <class Grid>
bool allUsable(const Grid& grid, const Place& at) {
    if (at.first < 0) {
        return false;
    }
    for (int j = 0; j < 4; ++j) {
        if (!usable(nodeAt(grid, at, j))) {
            return false;
        }
    }
    return true;
}

// Next to the saturation line the start is the saturated phase itself, from
// the series at their saturation temperature, carried along the isobar by the
// value's distance from its value, straight, on the table's slopes there: a
// millikelvin from the line within 10^-11 of the state, at the margin's edge
// within 10^-6, so that one or two Newton steps settle where the knots would
// need three. The series' Tsat then also confirms the side.
template <class SaturatedGrid>
FlashStart startNextToTheLine(const SaturatedGrid& satGrid, const Place& below, double lnP,
                              double value, Caloric given, Phase side) {
    const bool liquid = side == Phase::liquid;
    const double Tsat = saturationTemperatureOfLogP(lnP);
    const SaturatedPhase phase = saturatedPhaseOfT(Tsat, side);
    // The enthalpy's distance: T ds = dh along the isobar.
    const double dh = given == Caloric::enthalpy ? value - phase.h : (value - phase.s) * Tsat;
    const double inverseCp =
        saturatedAt(satGrid, below, liquid ? &Saturated::inverseCpLiq : &Saturated::inverseCpVap);
    const double expansivityPerCp = saturatedAt(
        satGrid, below, liquid ? &Saturated::expansivityPerCpLiq : &Saturated::expansivityPerCpVap);
    return FlashStart{side,
                      true,
                      Tsat + dh * inverseCp,
                      phase.rho * (1.0 - expansivityPerCp * dh),
                      Tsat,
                      saturatedAt(satGrid, below, &Saturated::rhoLiq),
                      saturatedAt(satGrid, below, &Saturated::rhoVap)};
}

// The side test and the start below the critical pressure, from the grid of
// saturated values and the grid of knots that hold p.
template <class SaturatedGrid, class KnotGrid>
std::optional<FlashStart> startBelow(const SaturatedGrid& satGrid, const KnotGrid& knotGrid,
                                     double lnP, double value, Caloric given) {
    const Place below = placeOf(satGrid, lnP);
    const Place knotPlace = placeOf(knotGrid, lnP);
    if (!allUsable(satGrid, below) || !allUsable(knotGrid, knotPlace)) {
        return std::nullopt;
    }
    const bool enthalpy = given == Caloric::enthalpy;
    const double Tsat = 1.0 / saturatedAt(satGrid, below, &Saturated::inverseTsat);
    const double margin = enthalpy ? flashSideMargin_kJPerKg : flashSideMargin_kJPerKg / Tsat;
    const double liquid =
        saturatedAt(satGrid, below, enthalpy ? &Saturated::hLiq : &Saturated::sLiq);
    const double vapour =
        saturatedAt(satGrid, below, enthalpy ? &Saturated::hVap : &Saturated::sVap);
    // Within the margin of a saturated phase's value, that phase is only a
    // candidate; between the margins the value is a mixture's.
    Phase side = Phase::twoPhase;
    if (value <= liquid + margin) {
        side = Phase::liquid;
    } else if (value >= vapour - margin) {
        side = Phase::vapour;
    }
    const bool nearSaturation = value >= liquid - margin && value <= vapour + margin;
    if (nearSaturation && side != Phase::twoPhase) {
        return startNextToTheLine(satGrid, below, lnP, value, given, side);
    }
    const Estimate e = side == Phase::twoPhase
                           ? Estimate{Tsat, notANumber}
                           : between(knotGrid, knotPlace, side == Phase::liquid, value, given);
    return FlashStart{side,
                      nearSaturation,
                      e.T,
                      elementary::exp(e.lnRho),
                      Tsat,
                      saturatedAt(satGrid, below, &Saturated::rhoLiq),
                      saturatedAt(satGrid, below, &Saturated::rhoVap)};
}

// The index among `knotTemperatures` of the last knot temperature at or below
// T (0 below the first).
std::size_t knotTemperatureBelow(double T) {
    std::size_t lo = 0;
    std::size_t n = knotTemperatures.count - 1;
    while (n > 1) {
        const std::size_t half = n / 2;
        lo = knotTemperatures.T[lo + half] <= T ? lo + half : lo;
        n -= half;
    }
    return lo;
}

// ln rho at T along one isobar's branch: cubic (Hermite) in T between knots,
// with the slope -expansivity; NaN outside the branch's knots. `below` is
// knotTemperatureBelow(T): on most branches the knot below T sits at that
// index less the branch's shift, which is checked, and otherwise searched.
double lnRhoAlongBranch(Branch branch, double T, std::size_t below) {
    const Knot* knots = branch.knots;
    if (branch.count < 2 || !(T >= knots[0].T && T <= knots[branch.count - 1].T)) {
        return notANumber;
    }
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(branch.count) - 2;
    std::size_t lo = static_cast<std::size_t>(
        std::clamp(static_cast<std::ptrdiff_t>(below) + branch.shift, std::ptrdiff_t{0}, last));
    if (!(knots[lo].T <= T && T < knots[lo + 1].T)) {
        lo = 0;
        std::size_t n = branch.count - 1;
        while (n > 1) {
            const std::size_t half = n / 2;
            lo = knots[lo + half].T <= T ? lo + half : lo;
            n -= half;
        }
    }
    const Knot& a = knots[lo];
    const Knot& b = knots[lo + 1];
    const double width = b.T - a.T;
    const double t = (T - a.T) / width;
    const auto [h00, h10, h01, h11] = hermiteBasisOf(t);
    return h00 * a.lnRho - h10 * a.expansivity * width + h01 * b.lnRho -
           h11 * b.expansivity * width;
}

// ln rho at (T, ln p) across the four isobars of the grid that hold p, each
// on the branch asked for; NaN where one of them does not reach T on it (next
// to the saturation line, where the neighbouring isobars' branches end at
// other temperatures).
template <class Grid>
double lnRhoBetween(const Grid& grid, double lnP, double T, bool liquidBranch) {
    const Place at = placeOf(grid, lnP);
    if (!allUsable(grid, at)) {
        return notANumber;
    }
    const std::size_t below = knotTemperatureBelow(T);
    double sum = 0.0;
    for (int j = 0; j < 4; ++j) {
        const Isobar& isobar = nodeAt(grid, at, j);
        sum += at.weight[static_cast<std::size_t>(j)] *
               lnRhoAlongBranch(liquidBranch ? isobar.liquid() : isobar.vapour(), T, below);
    }
    return sum;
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
    if (t.nearBelow.count > 0 && lnP >= t.nearBelow.lnP0) {
        return startBelow(t.nearBelow, t.nearBelow, lnP, value, given);
    }
    if (t.middleBelow.count > 0 && lnP >= t.middleBelow.lnP0) {
        return startBelow(t.middleBelow, t.below, lnP, value, given);
    }
    return startBelow(t.below, t.below, lnP, value, given);
}

double densityStartOf(double T, double p, Phase phase) {
    if (!(p > 0.0) || !(T > 0.0)) {
        return notANumber;
    }
    // Around the critical point the density changes too fast along the
    // isobars for the knots: the start would be no better than the
    // saturation line's.
    if (T > criticalBoxTmin_K && T < criticalBoxTmax_K && p > criticalBoxPmin_kPa &&
        p < criticalBoxPmax_kPa) {
        return notANumber;
    }
    const Table& t = table();
    const double lnP = elementary::log(p);
    double lnRho = notANumber;
    if (placeOf(t.above, lnP).first >= 0) {
        lnRho = lnRhoBetween(t.above, lnP, T, true);
    } else if (phase == Phase::liquid || phase == Phase::vapour || phase == Phase::supercritical) {
        // Below the critical pressure the vapour branch runs on above Tc.
        const bool liquid = phase == Phase::liquid;
        if (t.nearBelow.count > 0 && lnP >= t.nearBelow.lnP0) {
            lnRho = lnRhoBetween(t.nearBelow, lnP, T, liquid);
        } else {
            lnRho = lnRhoBetween(t.below, lnP, T, liquid);
        }
    }
    return std::isnan(lnRho) ? notANumber : elementary::exp(lnRho);
}

}  // namespace korva
