/*
 * Compares each shipped worksheet function with the converged engine over a (T, p) grid and a
 * sweep of temperatures along the saturation line, keeping the worst signed deviation for each
 * function and region (or temperature band) and where it occurred. main reads the options, builds
 * both lists and treats them as one index range: grid states first, then saturation temperatures.
 * Worker threads take interleaved chunks of that range, and each fills its own Tally. After the
 * join, the tallies are merged into the first in worker order and printed as Markdown tables. A
 * grid state whose engine density is not finite is counted as unresolved rather than measured.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fluid/ancillaries.h"
#include "fluid/constants.h"
#include "states/density_on_branch.h"
#include "states/reduced_helmholtz.h"
#include "states/single_phase.h"
#include "states/state.h"
#include "tests/accuracy/accuracy_survey.h"
#include "tests/accuracy/number_option.h"
#include "tests/accuracy/shipped_values.h"

using namespace korva;

// korva-worksheet-accuracy: every one of the worksheet functions against the
// converged engine on a dense grid, the worst deviation per region. The
// engine agrees with the 128-bit evaluation to about 1e-13 (docs/accuracy.md),
// far below what is measured here, and is fast enough for millions of states.
// Each (T, p) state is compared on the phase branch the shipped density
// solver chooses (the same comparison with the same vapour-pressure
// correlation), so the sliver between the two saturation lines counts as the
// shipped solver's phase, as korva-accuracy counts it.

namespace {

const char* usage =
    "usage: korva-worksheet-accuracy [options]\n"
    "  --tmin K --tmax K --tstep K          temperatures (165, 1000, 0.25)\n"
    "  --pmin kPa --pmax kPa --per-decade N  pressures, log-spaced (0.001, 50000, 50)\n"
    "  --critical-tstep K --critical-pstep kPa\n"
    "                                       finer grid over the critical box (0.05, 2; 0 for none)\n"
    "  --saturation-tstep K                 saturation-line step (0.001; 0 for none)\n"
    "  --threads N                          worker threads (2)\n";

// The worst deviation one function showed in one region or band, with the state where it occurred,
// plus how many states were measured there.
struct Worst {
    double deviation = 0.0;  // largest magnitude, with its sign
    double T_K = 0.0;
    double p_kPa = 0.0;
    // Counts every state added or merged, not only those that set a new worst.
    long states = 0;

    // Once a NaN is stored it is never replaced, so the first NaN wins. Among finite values only a
    // strictly larger magnitude replaces the stored one, so add(-2e-9) then add(2e-9) keeps -2e-9
    // and its (T, p).
    void add(double d, double T, double p) {
        ++states;
        // NaN is the worst of all: a function answered no number.
        const bool worse = std::isnan(d) ? !std::isnan(deviation)
                                         : !std::isnan(deviation) && std::fabs(d) > std::fabs(deviation);
        if (worse) {
            deviation = d;
            T_K = T;
            p_kPa = p;
        }
    }
    // Ties go to the first state in grid order, so the result does not
    // depend on how the grid was split between threads.
    void merge(const Worst& other) {
        // A NaN from other replaces only a finite deviation, and a stored NaN is never replaced.
        // Equal magnitudes go to the lower T, then the lower p. The other.states check stops an
        // empty Worst from winning a tie.
        const bool worse = std::isnan(other.deviation) ? !std::isnan(deviation)
                           : std::isnan(deviation)     ? false
                           : std::fabs(other.deviation) != std::fabs(deviation)
                               ? std::fabs(other.deviation) > std::fabs(deviation)
                               : other.states > 0 && (other.T_K < T_K || (other.T_K == T_K && other.p_kPa < p_kPa));
        // The counts are summed whichever side holds the worst.
        states += other.states;
        if (worse) {
            deviation = other.deviation;
            T_K = other.T_K;
            p_kPa = other.p_kPa;
        }
    }
};

// One per worker thread, so threads never share one while measuring.
struct Tally {
    // Indexed [function][region].
    std::array<std::array<Worst, regionCount>, stateFunctionCount> state{};
    // Grid states in each region for which the engine found no finite density on the shipped
    // branch.
    std::array<long, regionCount> unresolved{};
    // 165 K to 0.5 K below Tc, and the last 0.5 K (to 1 mK below Tc).
    std::array<std::array<Worst, 2>, saturationFunctionCount> saturation{};
};

// A signed relative deviation, for example value 1.000002 against exact 1 gives 2e-6.
double relative(double value, double exact) { return (value - exact) / exact; }

// The converged single-phase state at (T, p) on the shipped solver's branch.
bool engineStateOnShippedBranch(double T, double p, State& out) {
    using FluidConstants::Tc;
    // At or above Tc the branch is supercritical. Below it, a pressure above psatOfT(T) means
    // liquid, and anything else, including p exactly at psatOfT(T), means vapour.
    const Branch branch = T >= Tc ? Branch::supercritical : p > psatOfT(T) ? Branch::liquid : Branch::vapour;
    const Phase phase = branch == Branch::liquid   ? Phase::liquid
                        : branch == Branch::vapour ? Phase::vapour
                                                   : Phase::supercritical;
    const TemperatureTerms tt = temperatureTermsOf(T);
    // The branch-restricted solve starts from startingDensity on the same branch. A non-finite
    // result means there is no state to compare.
    const double rho = densityOnBranch(tt, p, branch, startingDensity(tt, p, branch));
    if (!std::isfinite(rho)) {
        return false;
    }
    out = singlePhaseState(tt, rho, phase, Status::ok);
    holdPressure(out, p);
    return true;
}

void measureState(const GridState& g, Tally& tally) {
    const double T = g.T_K;
    const double p = g.p_kPa;
    // The region comes from (T, p) alone, so states the engine cannot solve are still counted in
    // their region.
    const int region = static_cast<int>(regionOf(T, p));
    State x;
    if (!engineStateOnShippedBranch(T, p, x)) {
        ++tally.unresolved[region];
        return;
    }
    // The (T, v) functions are asked at the engine's volume and compared with
    // the engine's state at that same volume; the inverse functions are given
    // the engine's h or s and must return T (and h).
    const TemperatureTerms tt = temperatureTermsOf(T);
    // Rebuilds the engine state from x's own specific volume, so the (T, v) functions are judged
    // against the engine at exactly the v they are given.
    const State atV = singlePhaseState(tt, 1.0 / x.v / FluidConstants::Mw, x.phase, Status::ok);
    // Every function gets one entry per measured state, so each function's count in a region is
    // the same.
    const auto set = [&](StateFunction f, double d) {
        tally.state[static_cast<int>(f)][region].add(d, T, p);
    };
    set(StateFunction::VofTP, relative(shipped::VofTP(T, p), x.v));
    set(StateFunction::ZofTP, relative(shipped::ZofTP(T, p), x.Z));
    set(StateFunction::HofTP, shipped::HofTP(T, p) - x.h);
    set(StateFunction::SofTP, shipped::SofTP(T, p) - x.s);
    set(StateFunction::TofPH, shipped::TofPH(p, x.h) - T);
    set(StateFunction::TofPS, shipped::TofPS(p, x.s) - T);
    set(StateFunction::HofPS, shipped::HofPS(p, x.s) - x.h);
    set(StateFunction::PofTV, relative(shipped::PofTV(T, x.v), atV.p));
    set(StateFunction::HofTV, shipped::HofTV(T, x.v) - atV.h);
    set(StateFunction::SofTV, shipped::SofTV(T, x.v) - atV.s);
    set(StateFunction::ZofTV, relative(shipped::ZofTV(T, x.v), atV.Z));
}

// A temperature where saturationOfT does not report ok is skipped without being counted anywhere.
void measureSaturation(double T, Tally& tally) {
    const Saturation sat = saturationOfT(T);
    if (sat.status != Status::ok) {
        return;
    }
    // T = Tc - 0.5 K itself falls in band 0, and anything warmer falls in band 1.
    const int band = T <= FluidConstants::Tc - 0.5 ? 0 : 1;
    const auto set = [&](SaturationFunction f, double d) {
        tally.saturation[static_cast<int>(f)][band].add(d, T, sat.p);
    };
    set(SaturationFunction::Psat, relative(shipped::Psat(T), sat.p));
    set(SaturationFunction::Tsat, shipped::Tsat(sat.p) - T);
    set(SaturationFunction::Vf, relative(shipped::Vf(T), sat.liquid.v));
    set(SaturationFunction::Vg, relative(shipped::Vg(T), sat.vapour.v));
    set(SaturationFunction::Hf, shipped::Hf(T) - sat.liquid.h);
    set(SaturationFunction::Hg, shipped::Hg(T) - sat.vapour.h);
    set(SaturationFunction::Sf, shipped::Sf(T) - sat.liquid.s);
    set(SaturationFunction::Sg, shipped::Sg(T) - sat.vapour.s);
}

// Renders two table cells, "worst | at". For example, a deviation of 3.14e-12 prints as
// "+3.1e-12". An empty Worst fills both cells with "-".
std::string worstText(const Worst& w, bool withPressure) {
    char text[96];
    if (w.states == 0) {
        return "- | -";
    }
    if (withPressure) {
        std::snprintf(text, sizeof text, "%+.2g | %.2f K, %.5g kPa", w.deviation, w.T_K, w.p_kPa);
    } else {
        std::snprintf(text, sizeof text, "%+.2g | %.3f K", w.deviation, w.T_K);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    SurveyGrid grid;
    grid.Tstep_K = 0.25;
    grid.pressuresPerDecade = 50;
    grid.criticalTstep_K = 0.05;
    grid.criticalPstep_kPa = 2.0;
    double saturationStep = 0.001;
    // Held as a double so parseNumber can write it. It is truncated when the workers are counted,
    // so 2.7 gives 2 threads.
    double threads = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        double value = 0.0;
        // Every option except --help must be followed by a number. A missing or unparseable number
        // exits with status 2.
        if (i + 1 >= argc || !parseNumber(argv[i + 1], value)) {
            std::fprintf(stderr, "korva-worksheet-accuracy: %s wants a number after it\n%s", option.c_str(), usage);
            return 2;
        }
        ++i;
        // Grid options are tried first; only the two options the grid does not take are handled
        // here.
        if (setGridOption(option, value, grid)) continue;
        if (option == "--saturation-tstep") saturationStep = value;
        else if (option == "--threads") threads = value;
        else {
            std::fprintf(stderr, "korva-worksheet-accuracy: unknown option %s\n%s", option.c_str(), usage);
            return 2;
        }
    }
    // The negated comparisons also reject NaN, which passes no comparison.
    if (!(grid.Tstep_K > 0.0) || grid.pressuresPerDecade < 1 || !(grid.pmin_kPa > 0.0) ||
        !(grid.Tmin_K > 0.0) || grid.Tmax_K < grid.Tmin_K || grid.pmax_kPa < grid.pmin_kPa ||
        !(threads >= 1 && threads <= 64) || saturationStep < 0.0) {
        std::fprintf(stderr,
                     "korva-worksheet-accuracy: the grid is empty or not positive; give 0 < tmin <= tmax, "
                     "tstep > 0, 0 < pmin <= pmax, per-decade >= 1, saturation-tstep >= 0 and 1-64 threads\n");
        return 2;
    }

    const std::vector<GridState> states = statesOf(grid);
    std::vector<double> saturationTs;
    // Each T is Ttp + i * step rather than a running sum, so rounding does not accumulate. A step
    // of 0 leaves the sweep empty, and the sweep stops before passing Tc - 1 mK.
    for (long i = 0; saturationStep > 0.0; ++i) {
        const double T = FluidConstants::Ttp + static_cast<double>(i) * saturationStep;
        if (T > FluidConstants::Tc - 1e-3) {
            break;
        }
        saturationTs.push_back(T);
    }
    // Truncation toward zero, which the 1-to-64 check above keeps at least 1.
    const auto workers = static_cast<std::size_t>(threads);
    std::vector<Tally> tallies(workers);
    std::vector<std::thread> pool;
    // Indices below states.size() are grid states; the rest index saturationTs from zero.
    const std::size_t total = states.size() + saturationTs.size();
    const std::size_t chunk = 10000;
    for (std::size_t w = 0; w < workers; ++w) {
        pool.emplace_back([&, w] {
            // Interleaved chunks keep the workers equally busy across the grid.
            for (std::size_t from = w * chunk; from < total; from += workers * chunk) {
                const std::size_t to = std::min(total, from + chunk);
                for (std::size_t k = from; k < to; ++k) {
                    if (k < states.size()) {
                        measureState(states[k], tallies[w]);
                    } else {
                        measureSaturation(saturationTs[k - states.size()], tallies[w]);
                    }
                }
                // Only worker 0 reports, so the count is "about" because the other workers may be
                // ahead or behind.
                if (w == 0) {
                    std::fprintf(stderr, "korva-worksheet-accuracy: about %zu of %zu states\n", to, total);
                }
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    // Merges run in worker order, and merge's tie rule makes the reported location independent of
    // the split.
    Tally all = tallies[0];
    for (std::size_t w = 1; w < workers; ++w) {
        for (int f = 0; f < stateFunctionCount; ++f) {
            for (int r = 0; r < regionCount; ++r) {
                all.state[f][r].merge(tallies[w].state[f][r]);
            }
        }
        for (int r = 0; r < regionCount; ++r) {
            all.unresolved[r] += tallies[w].unresolved[r];
        }
        for (int f = 0; f < saturationFunctionCount; ++f) {
            for (int b = 0; b < 2; ++b) {
                all.saturation[f][b].merge(tallies[w].saturation[f][b]);
            }
        }
    }

    std::printf("Grid: %.6g-%.6g K by %.6g K, %.6g-%.6g kPa at %d per decade; critical box by %.6g K and "
                "%.6g kPa; saturation line by %.6g K. %zu states.\n\n",
                grid.Tmin_K, grid.Tmax_K, grid.Tstep_K, grid.pmin_kPa, grid.pmax_kPa, grid.pressuresPerDecade,
                grid.criticalTstep_K, grid.criticalPstep_kPa, saturationStep, total);
    std::printf("| function | deviation |");
    for (int r = 0; r < regionCount; ++r) {
        std::printf(" %s: worst | at |", regionNames[r]);
    }
    std::printf("\n|---|---|");
    for (int r = 0; r < regionCount; ++r) {
        std::printf("---|---|");
    }
    std::printf("\n");
    for (int f = 0; f < stateFunctionCount; ++f) {
        std::printf("| %s | %s |", stateFunctionInfo[f].name, stateFunctionInfo[f].deviation);
        for (int r = 0; r < regionCount; ++r) {
            std::printf(" %s |", worstText(all.state[f][r], true).c_str());
        }
        std::printf("\n");
    }
    std::printf("\nStates per region (without an engine state on the shipped branch):");
    for (int r = 0; r < regionCount; ++r) {
        // Function 0's count stands for every function, since each measured state adds to all of
        // them alike.
        std::printf(" %s %ld (%ld);", regionNames[r], all.state[0][r].states, all.unresolved[r]);
    }
    // The two saturation bands match the split made in measureSaturation.
    std::printf("\n\n| function | deviation | 165 K to Tc - 0.5 K: worst | at | Tc - 0.5 K to Tc - 1 mK: worst | at |\n"
                "|---|---|---|---|---|---|\n");
    for (int f = 0; f < saturationFunctionCount; ++f) {
        std::printf("| %s | %s | %s | %s |\n", saturationFunctionInfo[f].name, saturationFunctionInfo[f].deviation,
                    worstText(all.saturation[f][0], false).c_str(), worstText(all.saturation[f][1], false).c_str());
    }
    return 0;
}
