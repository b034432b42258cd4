#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "states/state.h"
#include "tests/accuracy/reference_states.h"

namespace korva {

// The converged engine against the precise solution at exactly its double
// inputs: for each grid state and each input pair, every property the engine
// reports, and the saturation from both ends.

enum class EngineRegion {
    compressedLiquid,
    vapour,
    supercritical,
    critical,
    extrapolation,
    saturationLine,
    twoPhase
};
inline constexpr int engineRegionCount = 7;
inline constexpr std::array<const char*, engineRegionCount> engineRegionNames = {
    "compressed liquid",    "vapour",     "supercritical (T >= Tc, up to 500 K)",
    "critical box",         "500-1000 K", "saturation line (x = 0 and 1)",
    "two-phase (0 < x < 1)"};

// How a property's deviation is measured: relative to its value, or, for
// one that passes through zero, relative to the larger of its magnitude and
// a fixed scale (the deviation then reads as "relative at that scale").
struct PropertyInfo {
    const char* name;
    const char* unit;
    double scale;  // 0: plain relative
};
extern const std::array<PropertyInfo, propertyCount> propertyInfo;

// Properties that exist on both sides of the saturation line and are
// continuous across it, so compared whichever side the inputs fall.
bool isContinuousAcrossSaturation(Property property);

struct EngineGrid {
    double Tmin_K = 170.0;
    double Tmax_K = 990.0;
    double Tstep_K = 10.0;
    double pmin_kPa = 1e-4;
    double pmax_kPa = 49990.0;
    int pressuresPerDecade = 4;
    double criticalTstep_K = 0.5;  // the critical box; 0 for none
    double criticalPstep_kPa = 25.0;
    double saturationTmin_K = 166.0;
    double saturationTstep_K = 2.5;  // the saturation line and two-phase states; 0 for none
    std::vector<double> qualities = {0.001, 0.1, 0.5, 0.9, 0.999};
    // One state in every `divisor` of the list (a fixed subset for the test).
    int divisor = 1;
};

struct GridPoint {
    enum class Kind { singlePhase, saturated, mixture } kind;
    double T_K;
    double p_kPa;                           // one phase
    double x;                               // saturated (0 or 1) and mixture
    Branch branch = Branch::supercritical;  // one phase: its stable branch at (T, p)
};

// Single-phase states a little way from the saturation line, the critical
// box, the saturation line and the mixtures, and the approach to the critical
// point on both sides.
std::vector<GridPoint> pointsOf(const EngineGrid& grid);

// One pair at one state. Deviations are engine minus precise, scaled as
// propertyInfo says; NaN where not compared, infinite where the engine gives
// NaN for a property the precise state has.
struct PairResult {
    InputPair pair;
    double a, b;
    bool resolved = false;  // the precise state converged
    Status status = Status::noSolution;
    Phase enginePhase = Phase::none;
    Phase expectedPhase = Phase::none;  // none: either side of the saturation line is right
    std::array<double, propertyCount> deviation;
    std::array<double, propertyCount> engine;
    std::array<double, propertyCount> reference;

    bool statusAgrees() const;
};

struct PointResult {
    GridPoint point;
    EngineRegion region;
    bool resolved = false;  // the grid state itself
    std::optional<PreciseGridState> state;
    std::vector<PairResult> pairs;
};

PointResult measureAt(const GridPoint& point);

// How many unit roundoffs the exact answer moves by under one rounding of
// each thing the problem is posed in: (|a dP/da| w_a + |b dP/db| w_b) / |P|
// (|P| no less than the property's scale), w the size of one rounding of an
// input as the engine meets it (|a|, or for h and s the magnitude of the
// terms they are computed from), by re-solving the precise state with each
// input moved by a relative 1e-15; where the pair has no pressure among its
// inputs, plus the sum's own condition (its terms over p) for p, Z and
// w^2 rho / p; for states on or inside the saturation line, plus the moves
// under one rounding in each equation of the phase equilibrium
// (evaluation_rounding.h). A deviation up to a few times this
// times 2^-53 is what rounding inside a sound algorithm leaves.
double conditionOf(const PointResult& at, const PairResult& pair, Property property);

// The conditioning allowance: deviations up to this many times
// condition * 2^-53 are accepted where they exceed the region's bound.
inline constexpr double conditionAllowance = 16.0;
inline constexpr double unitRoundoff = 0x1p-53;

// The bound a region is held to: 1e-12 relative, 1e-8 in the critical box.
double boundOf(EngineRegion region);

// Whether a compared deviation meets its region's bound or, beyond it, the
// conditioning allowance; the condition number is computed only then. A
// saturated phase from (T, x) or (p, x) adds the equilibrium's own condition
// number (equilibrium_conditioning.h) to its inputs'.
struct BoundCheck {
    bool passes = true;
    double allowed = 0.0;
    double condition = NAN;  // computed only beyond the region's bound
};
BoundCheck checkBound(const PointResult& at, const PairResult& pair, Property property);

// The saturation from saturationOfT at T and from saturationOfP at the
// double nearest the precise vapour pressure at T.
enum class SaturationProperty { T, p, rhoL, rhoV, hL, hV, sL, sV, latentHeat };
inline constexpr int saturationPropertyCount = 9;
extern const std::array<PropertyInfo, saturationPropertyCount> saturationPropertyInfo;

struct SaturationResult {
    double T_K;
    double p_kPa;  // the input to saturationOfP
    bool resolved = false;
    Status statusOfT = Status::noSolution, statusOfP = Status::noSolution;
    std::array<double, saturationPropertyCount> ofT;  // T itself: NaN (the input)
    std::array<double, saturationPropertyCount> ofP;
    // How much each exact answer moves with its input and with one rounding
    // in each equation of the equilibrium (equilibrium_conditioning.h).
    std::array<double, saturationPropertyCount> conditionOfT;
    std::array<double, saturationPropertyCount> conditionOfP;
};

// The bound of a saturation quantity at T: 1e-12 up to 441 K, the critical
// box's beyond; or the conditioning allowance.
double saturationBoundOf(double T_K, double condition);

SaturationResult saturationAt(double T_K);

// The temperatures of the saturation comparison: up to 441 K in steps, then
// the last approach to Tc down to a microkelvin.
std::vector<double> saturationTemperaturesOf(double Tmin_K, double step_K, int divisor);

}  // namespace korva
