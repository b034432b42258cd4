#pragma once

#include <string_view>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/accuracy/accuracy_regions.h"

namespace korva {

// Deviations of the shipped functions from the precise solution of the same
// equations, over a fixed grid of states, summarised per function and region.

// A rectangular grid, T in equal steps and p in equal steps of log10 p, and a
// finer rectangle over the critical box. A coarser grid whose steps are
// multiples of these is a subset of it.
struct SurveyGrid {
    double Tmin_K = 165.0;
    double Tmax_K = 1000.0;
    double Tstep_K = 2.5;
    double pmin_kPa = 0.001;
    double pmax_kPa = 50000.0;
    int pressuresPerDecade = 12;
    double criticalTstep_K = 0.5;  // 0 leaves the critical box at the coarse grid
    double criticalPstep_kPa = 5.0;
};

// Sets the grid field a command-line option names (--tmin, --tmax, --tstep,
// --pmin, --pmax, --per-decade, --critical-tstep, --critical-pstep) to value;
// false for any other option. The survey tools share their grid options.
bool setGridOption(std::string_view option, double value, SurveyGrid& grid);

struct GridState {
    double T_K;
    double p_kPa;
};

std::vector<GridState> statesOf(const SurveyGrid& grid);

// The functions of (T, p) and (T, v) measured at every state.
enum class StateFunction {
    VofTP, ZofTP, HofTP, SofTP, TofPH, TofPS, HofPS, PofTV, HofTV, SofTV, ZofTV
};
inline constexpr int stateFunctionCount = 11;

// The saturation functions, measured against the equation of state's own
// phase equilibrium along the saturation line.
enum class SaturationFunction { Psat, Tsat, Vf, Vg, Hf, Hg, Sf, Sg };
inline constexpr int saturationFunctionCount = 8;

struct FunctionInfo {
    const char* name;
    const char* deviation;  // what is measured, with its unit
};

extern const std::array<FunctionInfo, stateFunctionCount> stateFunctionInfo;
extern const std::array<FunctionInfo, saturationFunctionCount> saturationFunctionInfo;

Region regionOf(double T_K, double p_kPa);

// Signed deviations at one state, shipped minus precise (relative where the
// function's info says so). None if the precise model has no state on the
// shipped solver's branch there (beyond a spinodal).
std::optional<std::array<double, stateFunctionCount>> stateDeviations(double T_K, double p_kPa);

// Signed deviations of the saturation functions at T; Tsat is asked at the
// equation of state's vapour pressure and compared with T. None close to the
// critical point, where the precise equilibrium is not resolved.
std::optional<std::array<double, saturationFunctionCount>> saturationDeviations(double T_K);

struct Summary {
    int states = 0;
    double median = 0.0;
    double percentile95 = 0.0;
    double worst = 0.0;  // largest magnitude, with its sign
    GridState worstAt{0.0, 0.0};
};

struct SurveyResult {
    std::array<std::array<Summary, regionCount>, stateFunctionCount> byRegion;
    std::array<int, regionCount> statesPerRegion{};
    std::array<int, regionCount> unresolvedPerRegion{};  // no precise state on the branch
    std::array<Summary, saturationFunctionCount> saturation;
    double saturationTmax_K = 0.0;
    // Normal boiling point (101.325 kPa) by the ancillary and by the equation.
    double normalBoilingAncillary_K = 0.0;
    double normalBoilingEquation_K = 0.0;
};

// Progress goes to `progress` (done, total) now and then, if it is set.
SurveyResult runSurvey(const SurveyGrid& grid, double saturationTstep_K,
                       const std::function<void(int, int)>& progress);

std::string markdownReport(const SurveyResult& result);

}  // namespace korva
