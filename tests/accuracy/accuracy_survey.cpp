/*
 * Builds a list of (T, p) grid states and measures, at each one, how far every shipped function
 * lies from the precise solution of the same equations. runSurvey drives it: statesOf gives the
 * states and regionOf files each one under a region. stateDeviations gives the signed deviations,
 * or none. summarise sorts each function-and-region bucket by magnitude to read off the median,
 * 95th percentile and worst value. A second pass from Ttp to Tc compares the saturation functions
 * with the precise phase equilibrium, and markdownReport renders the lot. The info arrays are
 * indexed by the enums' integer values, so their order must match the enums.
 */
#include "tests/accuracy/accuracy_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fluid/constants.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_model.h"
#include "tests/accuracy/precise_roots.h"
#include "tests/accuracy/shipped_values.h"

namespace korva {

// --per-decade is truncated toward zero by the cast, so 12.9 gives 12 and 0.5 gives 0, which main
// then rejects.
bool setGridOption(std::string_view option, double value, SurveyGrid& grid) {
    if (option == "--tmin") {
        grid.Tmin_K = value;
    } else if (option == "--tmax") {
        grid.Tmax_K = value;
    } else if (option == "--tstep") {
        grid.Tstep_K = value;
    } else if (option == "--pmin") {
        grid.pmin_kPa = value;
    } else if (option == "--pmax") {
        grid.pmax_kPa = value;
    } else if (option == "--per-decade") {
        grid.pressuresPerDecade = static_cast<int>(value);
    } else if (option == "--critical-tstep") {
        grid.criticalTstep_K = value;
    } else if (option == "--critical-pstep") {
        grid.criticalPstep_kPa = value;
    } else {
        return false;
    }
    return true;
}

using namespace FluidConstants;

// Entry i describes StateFunction i; "relative" marks the functions whose deviation is divided by
// the precise value.
const std::array<FunctionInfo, stateFunctionCount> stateFunctionInfo = {{
    {"VofTP", "relative"},
    {"ZofTP", "relative"},
    {"HofTP", "kJ/kg"},
    {"SofTP", "kJ/(kg K)"},
    {"TofPH", "K"},
    {"TofPS", "K"},
    {"HofPS", "kJ/kg"},
    {"PofTV", "relative"},
    {"HofTV", "kJ/kg"},
    {"SofTV", "kJ/(kg K)"},
    {"ZofTV", "relative"},
}};

const std::array<FunctionInfo, saturationFunctionCount> saturationFunctionInfo = {{
    {"Psat", "relative"},
    {"Tsat", "K"},
    {"Vf", "relative"},
    {"Vg", "relative"},
    {"Hf", "kJ/kg"},
    {"Hg", "kJ/kg"},
    {"Sf", "kJ/(kg K)"},
    {"Sg", "kJ/(kg K)"},
}};

namespace {

// Grid values are formed from their index, not by accumulation, so a coarser
// grid hits exactly the same doubles.
std::vector<double> temperaturesOf(double lo, double hi, double step) {
    // The 1e-12 slack admits an end value reached only up to rounding; with 165, 1000 and 2.5,
    // index 334 lands on 1000 and is kept. If lo exceeds hi the result is empty, and a step that
    // is not positive never ends the loop.
    std::vector<double> values;
    for (int i = 0;; ++i) {
        const double T = lo + i * step;
        if (T > hi * (1.0 + 1e-12)) {
            break;
        }
        values.push_back(T);
    }
    return values;
}

std::vector<double> pressuresOf(double lo, double hi, int perDecade) {
    std::vector<double> values;
    for (int j = 0;; ++j) {
        // Each pressure comes from its index, as lo times a tenth-power step. With 0.001 kPa and
        // 12 per decade, the last step not above 50000 kPa is j = 92, about 46400 kPa.
        const double p = lo * tenToThe(static_cast<double>(j) / perDecade);
        if (p > hi * (1.0 + 1e-12)) {
            break;
        }
        values.push_back(p);
    }
    // The upper bound is always included. In the default grid 50000 kPa is not a log step, so it
    // is appended after 46400. If the list is empty, hi becomes its only value.
    if (values.empty() || values.back() < hi * (1.0 - 1e-12)) {
        values.push_back(hi);
    }
    return values;
}

// All four edges are inclusive, so a state on the box's boundary counts as critical.
bool inCriticalBox(double T, double p) {
    return T >= CriticalBox::Tmin_K && T <= CriticalBox::Tmax_K && p >= CriticalBox::pmin_kPa &&
           p <= CriticalBox::pmax_kPa;
}

Precise relativeDeviation(double shippedValue, const Precise& exact) {
    return (Precise(shippedValue) - exact) / exact;
}

Precise absoluteDeviation(double shippedValue, const Precise& exact) {
    return Precise(shippedValue) - exact;
}

// The caller's vector is sorted in place. An empty bucket yields states 0 and zero figures, which
// summaryRow prints as dashes.
Summary summarise(std::vector<std::pair<double, GridState>>& deviations) {
    Summary summary;
    summary.states = static_cast<int>(deviations.size());
    if (deviations.empty()) {
        return summary;
    }
    std::sort(deviations.begin(), deviations.end(), [](const auto& a, const auto& b) {
        return std::fabs(a.first) < std::fabs(b.first);
    });
    const auto rank = [&](double fraction) {
        // Nearest rank: the smallest value with at least this share at or below it.
        const auto n = deviations.size();
        // Example: for n = 20 and 0.95, ceil gives 19, so index 18, the 19th smallest magnitude.
        // For n = 1 both ranks give index 0, and the clamp keeps a fraction of 0 from giving index
        // -1.
        auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(n)));
        index = std::clamp<std::size_t>(index, 1, n) - 1;
        return std::fabs(deviations[index].first);
    };
    summary.median = rank(0.5);
    summary.percentile95 = rank(0.95);
    // Worst keeps its sign while median and percentile are magnitudes. std::sort is not stable, so
    // among equal magnitudes which state is reported as worst is unspecified.
    summary.worst = deviations.back().first;
    summary.worstAt = deviations.back().second;
    return summary;
}

}  // namespace

// The coarse grid comes first, pressures outermost per temperature, then the critical rectangle. A
// point lying on both grids is listed, and measured, twice.
std::vector<GridState> statesOf(const SurveyGrid& grid) {
    std::vector<GridState> states;
    const auto pressures = pressuresOf(grid.pmin_kPa, grid.pmax_kPa, grid.pressuresPerDecade);
    for (double T : temperaturesOf(grid.Tmin_K, grid.Tmax_K, grid.Tstep_K)) {
        for (double p : pressures) {
            states.push_back({T, p});
        }
    }
    // Both critical steps must be positive; either at zero leaves the box at the coarse grid.
    if (grid.criticalTstep_K > 0.0 && grid.criticalPstep_kPa > 0.0) {
        // The box is clipped to the requested range. With --tmax 400, for instance, Tlo 435
        // exceeds Thi 400 and no critical states are added.
        const double Tlo = std::max(grid.Tmin_K, CriticalBox::Tmin_K);
        const double Thi = std::min(grid.Tmax_K, CriticalBox::Tmax_K);
        const double plo = std::max(grid.pmin_kPa, CriticalBox::pmin_kPa);
        const double phi = std::min(grid.pmax_kPa, CriticalBox::pmax_kPa);
        for (double T : temperaturesOf(Tlo, Thi, grid.criticalTstep_K)) {
            // The box's pressures use linear steps, from the same generator as the temperatures.
            for (double p : temperaturesOf(plo, phi, grid.criticalPstep_kPa)) {
                states.push_back({T, p});
            }
        }
    }
    return states;
}

// The box test comes before the temperature test, and both come before the solver's branch, so a
// state is filed by the first that matches.
Region regionOf(double T, double p) {
    if (inCriticalBox(T, p)) {
        return Region::critical;
    }
    if (T > ValidRange::Tmax_K) {
        return Region::extrapolation;
    }
    switch (branchOfShippedSolver(T, p)) {
        case Branch::liquid: return Region::compressedLiquid;
        case Branch::vapour: return Region::vapour;
        case Branch::supercritical: break;
    }
    return Region::supercritical;
}

std::optional<std::array<double, stateFunctionCount>> stateDeviations(double T, double p) {
    // The precise density is sought on the branch the shipped solver picks, so both sides describe
    // the same phase. No root there gives none.
    const auto rho = densityOnBranch<Precise>(T, p, branchOfShippedSolver(T, p));
    if (!rho) {
        return std::nullopt;
    }
    const Precise Tp(T);
    const PreciseState<Precise> x = preciseStateOf(*rho, Tp);
    const Precise Mw_(Mw);
    const Precise v = Precise(1.0) / (Mw_ * x.rho);

    // The (T, v) functions are asked at the state's volume rounded to a
    // double, and compared with the precise model at that same volume.
    const double vd = v.toDouble();
    const PreciseState<Precise> atV = preciseStateOf(Precise(1.0) / (Mw_ * Precise(vd)), Tp);

    // The inverse functions take doubles, so h and s are rounded once here and passed to all of
    // them.
    const double h = x.h.toDouble();
    const double s = x.s.toDouble();
    std::array<double, stateFunctionCount> d{};
    // Each deviation is formed in full precision and only then rounded to a double.
    auto set = [&](StateFunction f, const Precise& value) {
        d[static_cast<int>(f)] = value.toDouble();
    };
    set(StateFunction::VofTP, relativeDeviation(shipped::VofTP(T, p), v));
    set(StateFunction::ZofTP, relativeDeviation(shipped::ZofTP(T, p), x.Z));
    set(StateFunction::HofTP, absoluteDeviation(shipped::HofTP(T, p), x.h));
    set(StateFunction::SofTP, absoluteDeviation(shipped::SofTP(T, p), x.s));
    // The inverse functions get the precise property, rounded to a double, of
    // the state (T, p); their exact answer is T and that state's enthalpy.
    set(StateFunction::TofPH, absoluteDeviation(shipped::TofPH(p, h), Tp));
    set(StateFunction::TofPS, absoluteDeviation(shipped::TofPS(p, s), Tp));
    set(StateFunction::HofPS, absoluteDeviation(shipped::HofPS(p, s), x.h));
    set(StateFunction::PofTV, relativeDeviation(shipped::PofTV(T, vd), atV.p));
    set(StateFunction::HofTV, absoluteDeviation(shipped::HofTV(T, vd), atV.h));
    set(StateFunction::SofTV, absoluteDeviation(shipped::SofTV(T, vd), atV.s));
    set(StateFunction::ZofTV, relativeDeviation(shipped::ZofTV(T, vd), atV.Z));
    return d;
}

std::optional<std::array<double, saturationFunctionCount>> saturationDeviations(double T) {
    const auto eq = phaseEquilibriumOfT<Precise>(T);
    if (!eq) {
        return std::nullopt;
    }
    const Precise Mw_(Mw);
    // Specific volumes of the two coexisting phases, formed the same way as v in stateDeviations.
    const Precise vL = Precise(1.0) / (Mw_ * eq->liquid.rho);
    const Precise vV = Precise(1.0) / (Mw_ * eq->vapour.rho);
    std::array<double, saturationFunctionCount> d{};
    auto set = [&](SaturationFunction f, const Precise& value) {
        d[static_cast<int>(f)] = value.toDouble();
    };
    set(SaturationFunction::Psat, relativeDeviation(shipped::Psat(T), eq->vapour.p));
    set(SaturationFunction::Tsat,
        absoluteDeviation(shipped::Tsat(eq->vapour.p.toDouble()), Precise(T)));
    set(SaturationFunction::Vf, relativeDeviation(shipped::Vf(T), vL));
    set(SaturationFunction::Vg, relativeDeviation(shipped::Vg(T), vV));
    set(SaturationFunction::Hf, absoluteDeviation(shipped::Hf(T), eq->liquid.h));
    set(SaturationFunction::Hg, absoluteDeviation(shipped::Hg(T), eq->vapour.h));
    set(SaturationFunction::Sf, absoluteDeviation(shipped::Sf(T), eq->liquid.s));
    set(SaturationFunction::Sg, absoluteDeviation(shipped::Sg(T), eq->vapour.s));
    return d;
}

SurveyResult runSurvey(const SurveyGrid& grid, double saturationTstep_K,
                       const std::function<void(int, int)>& progress) {
    SurveyResult result;
    // Saturation temperatures come from the same index-based generator, from Ttp up to Tc
    // inclusive within its slack.
    const std::vector<GridState> states = statesOf(grid);
    std::vector<double> saturationTs;
    if (saturationTstep_K > 0.0) {
        saturationTs = temperaturesOf(Ttp, Tc, saturationTstep_K);
    }
    const int total = static_cast<int>(states.size() + saturationTs.size());
    int done = 0;
    // Progress is reported about twenty times and always at the end. With total 45000, every is
    // 2250; with fewer than 20 states, every state is reported.
    const int every = std::max(1, total / 20);
    const auto tick = [&] {
        ++done;
        if (progress && (done % every == 0 || done == total)) {
            progress(done, total);
        }
    };

    // Indexed [function][region]; each deviation keeps its state so the worst can be located.
    std::array<std::array<std::vector<std::pair<double, GridState>>, regionCount>,
               stateFunctionCount>
        byRegion;
    for (const GridState& state : states) {
        const int region = static_cast<int>(regionOf(state.T_K, state.p_kPa));
        // statesPerRegion counts unresolved states too, while each Summary counts only resolved
        // ones; the difference is unresolvedPerRegion.
        ++result.statesPerRegion[region];
        const auto deviations = stateDeviations(state.T_K, state.p_kPa);
        if (!deviations) {
            ++result.unresolvedPerRegion[region];
        } else {
            for (int f = 0; f < stateFunctionCount; ++f) {
                byRegion[f][region].push_back({(*deviations)[f], state});
            }
        }
        tick();
    }
    for (int f = 0; f < stateFunctionCount; ++f) {
        for (int r = 0; r < regionCount; ++r) {
            result.byRegion[f][r] = summarise(byRegion[f][r]);
        }
    }

    std::array<std::vector<std::pair<double, GridState>>, saturationFunctionCount> saturation;
    for (double T : saturationTs) {
        if (const auto deviations = saturationDeviations(T)) {
            // Temperatures ascend, so this ends as the highest temperature whose equilibrium was
            // resolved. Unresolved ones are skipped but still counted for progress.
            result.saturationTmax_K = T;
            for (int f = 0; f < saturationFunctionCount; ++f) {
                // Saturation rows carry only T; pressure 0 is never printed, since their rows are
                // written without it.
                saturation[f].push_back({(*deviations)[f], GridState{T, 0.0}});
            }
        }
        tick();
    }
    for (int f = 0; f < saturationFunctionCount; ++f) {
        result.saturation[f] = summarise(saturation[f]);
    }

    const double atmosphere = 101.325;
    result.normalBoilingAncillary_K = shipped::Tsat(atmosphere);
    // The ancillary's answer seeds the precise saturation-temperature search. If that search
    // fails, NaN is stored and printed as such.
    result.normalBoilingEquation_K =
        saturationTemperatureOfP<Precise>(atmosphere, result.normalBoilingAncillary_K).value_or(NAN);
    return result;
}

namespace {

// The text is cut at 63 characters by snprintf, ample for the short formats used here.
std::string formatted(const char* format, double x) {
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

std::string magnitude(double x) { return formatted("%.2g", std::fabs(x)); }

std::string summaryRow(const FunctionInfo& info, const Summary& s, bool withPressure) {
    std::string row = std::string("| ") + info.name + " | " + info.deviation + " | " +
                      std::to_string(s.states) + " | ";
    if (s.states == 0) {
        return row + "- | - | - | - |\n";
    }
    row += magnitude(s.median) + " | " + magnitude(s.percentile95) + " | " +
           formatted("%+.2g", s.worst) + " | " + formatted("%.2f K", s.worstAt.T_K);
    if (withPressure) {
        row += formatted(", %.4g kPa", s.worstAt.p_kPa);
    }
    return row + " |\n";
}

const char* tableHead =
    "| function | deviation | states | median | 95th percentile | worst | worst at |\n"
    "|---|---|---|---|---|---|---|\n";

}  // namespace

// Regions with no states get no table. The saturation section is gated on Psat's count, which
// equals every saturation function's, since each resolved temperature adds to all of them.
std::string markdownReport(const SurveyResult& result) {
    std::string out;
    for (int r = 0; r < regionCount; ++r) {
        if (result.statesPerRegion[r] == 0) {
            continue;
        }
        out += std::string("#### ") + regionNames[r] + " (" +
               std::to_string(result.statesPerRegion[r]) + " states";
        if (result.unresolvedPerRegion[r] > 0) {
            out += ", " + std::to_string(result.unresolvedPerRegion[r]) +
                   " without a state on the solver's branch, left out";
        }
        out += ")\n\n";
        out += tableHead;
        for (int f = 0; f < stateFunctionCount; ++f) {
            out += summaryRow(stateFunctionInfo[f], result.byRegion[f][r], true);
        }
        out += "\n";
    }
    if (result.saturation[0].states > 0) {
        out += "#### saturation line, ancillary equations against the equation of state's phase "
               "equilibrium (165 K to " +
               formatted("%.2f K", result.saturationTmax_K) + ")\n\n";
        out += tableHead;
        for (int f = 0; f < saturationFunctionCount; ++f) {
            out += summaryRow(saturationFunctionInfo[f], result.saturation[f], false);
        }
        out += "\n";
    }
    out += "Normal boiling point (101.325 kPa): " +
           formatted("%.4f K", result.normalBoilingAncillary_K) + " by the ancillary (Tsat), " +
           formatted("%.4f K", result.normalBoilingEquation_K) + " by the equation of state.\n";
    return out;
}

}  // namespace korva
