#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/per_call_reporter.h"
#include "bench/state_input_sets.h"
#include "states/state.h"
#include "worksheet/core_functions.h"

using namespace korva;

// The converged engine against the worksheet function that answers one number
// of the same inputs, on the same inputs in the same run: the full (T, p)
// state against HofTP, the full (p, h) state against TofPH, the full (p, s)
// state against TofPS, in unit system 7 (K, kPa, kJ/kg). One benchmark per
// function and region, each iteration one pass over the region's inputs; the
// table after the console output gives engine / worksheet CPU time per call,
// beside the highest ratio the engine is to reach.
namespace {

constexpr UnitSystem kelvinKPa = 7;

struct Pairing {
    const char* engineName;
    State (*engine)(double, double);
    const char* worksheetName;
    double (*worksheet)(double, double, UnitSystem);
    double target;
    std::vector<StateInputSet> sets;
};

std::vector<Pairing> pairings() {
    return {
        {"stateOfTP", stateOfTP, "HofTP", HofTP, 0.5, temperaturePressureSets()},
        {"stateOfPH", stateOfPH, "TofPH", TofPH, 0.05, pressureEnthalpySets()},
        {"stateOfPS", stateOfPS, "TofPS", TofPS, 0.05, pressureEntropySets()},
    };
}

std::string benchmarkName(const char* function, const StateInputSet& set) {
    return std::string(function) + "/" + set.name;
}

// A set whose states are not what its name says would time early exits or
// the wrong branch: every input must give a state of the set's phase, and the
// worksheet function a number.
bool setsAreWhatTheySay(const std::vector<Pairing>& all) {
    bool allHold = true;
    for (const Pairing& pairing : all) {
        for (const StateInputSet& set : pairing.sets) {
            for (const StateInput& in : set.inputs) {
                const State state = pairing.engine(in.a, in.b);
                const double number = pairing.worksheet(in.a, in.b, kelvinKPa);
                const bool stated =
                    state.status == Status::ok || state.status == Status::extrapolated;
                if (stated && state.phase == in.phase && std::isfinite(number)) {
                    continue;
                }
                std::fprintf(stderr,
                             "states bench: %s input (%.17g, %.17g) of the %s set: %s answered %s, "
                             "%s (the set needs %s), T %.17g; %s answered %.17g\n",
                             pairing.engineName, in.a, in.b, set.name.c_str(), pairing.engineName,
                             statusText(state.status), phaseText(state.phase), phaseText(in.phase),
                             state.T, pairing.worksheetName, number);
                allHold = false;
            }
        }
    }
    return allHold;
}

void printRatios(const std::vector<Pairing>& all, const PerCallReporter::NsPerCall& nsPerCall) {
    std::printf("\n| engine | worksheet | inputs | worksheet ns/call | engine ns/call | "
                "engine / worksheet | target |\n");
    std::printf("|---|---|---|---:|---:|---:|---|\n");
    for (const Pairing& pairing : all) {
        for (const StateInputSet& set : pairing.sets) {
            const auto engine = nsPerCall.find(benchmarkName(pairing.engineName, set));
            const auto worksheet = nsPerCall.find(benchmarkName(pairing.worksheetName, set));
            if (engine == nsPerCall.end() || worksheet == nsPerCall.end()) {
                continue;
            }
            const double ratio = engine->second / worksheet->second;
            std::printf("| %s | %s | %s | %.0f | %.0f | %.3f | <= %.2f %s |\n", pairing.engineName,
                        pairing.worksheetName, set.name.c_str(), worksheet->second, engine->second,
                        ratio, pairing.target, ratio <= pairing.target ? "met" : "missed");
        }
    }
}

// The pairs with no worksheet counterpart, against stateOfTP on the same
// states: each set's (T, p) inputs, and this pair's inputs of the state
// stateOfTP answers there. (T, h) has both calls on every state: the less
// dense state is another one for a compressed liquid, at the same cost.
// (p, h) and (p, s) are here too ("@TP"), on exactly the one-phase states of
// each (T, p) set, where the sets above add mixtures.
struct FromTP {
    const char* engineName;
    State (*engine)(double, double);
    double State::*first;
    double State::*second;
};

const FromTP fromTP[] = {
    {"stateOfPH@TP", stateOfPH, &State::p, &State::h},
    {"stateOfPS@TP", stateOfPS, &State::p, &State::s},
    {"stateOfTH", stateOfTH, &State::T, &State::h},
    {"denserStateOfTH", denserStateOfTH, &State::T, &State::h},
    {"stateOfTS", stateOfTS, &State::T, &State::s},
    {"stateOfPD", stateOfPD, &State::p, &State::rho},
    {"stateOfDU", stateOfDU, &State::rho, &State::u},
    {"stateOfDH", stateOfDH, &State::rho, &State::h},
    {"stateOfDS", stateOfDS, &State::rho, &State::s},
};

// The pair's inputs of each (T, p) input's state.
std::vector<StateInput> inputsFromTP(const FromTP& pair, const StateInputSet& set) {
    return inputsOfTPStates(set, pair.first, pair.second);
}

// Every input gives a state, in the phase stateOfTP found but for (T, h)'s
// less dense call.
bool fromTPSetsHold(const std::vector<StateInputSet>& sets) {
    bool allHold = true;
    for (const FromTP& pair : fromTP) {
        for (const StateInputSet& set : sets) {
            for (const StateInput& in : inputsFromTP(pair, set)) {
                const State state = pair.engine(in.a, in.b);
                const bool stated =
                    state.status == Status::ok || state.status == Status::extrapolated;
                if (stated && (state.phase == in.phase || pair.engine == stateOfTH)) {
                    continue;
                }
                std::fprintf(stderr,
                             "states bench: %s input (%.17g, %.17g) of the %s set answered %s, %s "
                             "(stateOfTP found %s)\n",
                             pair.engineName, in.a, in.b, set.name.c_str(),
                             statusText(state.status), phaseText(state.phase),
                             phaseText(in.phase));
                allHold = false;
            }
        }
    }
    return allHold;
}

void printFromTPRatios(const std::vector<StateInputSet>& sets,
                       const PerCallReporter::NsPerCall& nsPerCall) {
    std::printf("\n| engine | inputs | stateOfTP ns/call | engine ns/call | engine / stateOfTP |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    for (const FromTP& pair : fromTP) {
        for (const StateInputSet& set : sets) {
            const auto engine = nsPerCall.find(benchmarkName(pair.engineName, set));
            const auto tp = nsPerCall.find(benchmarkName("stateOfTP", set));
            if (engine == nsPerCall.end() || tp == nsPerCall.end()) {
                continue;
            }
            std::printf("| %s | %s | %.0f | %.0f | %.2f |\n", pair.engineName, set.name.c_str(),
                        tp->second, engine->second, engine->second / tp->second);
        }
    }
}

// The saturation line, at the same temperatures: (T, x), (p, x) and (h, s)
// inside the dome against HofTP a part in 10^5 above the vapour pressure (the
// worksheet function nearest to them), and saturationOfT, every property of
// both phases, against two single-phase evaluations at its densities (one
// call of that benchmark is both).
struct SaturationRow {
    double T;
    double p;     // the vapour pressure
    double rhoL;  // kg/m3
    double rhoV;
    double h;  // of the mixture at x = 0.4
    double s;
};

std::vector<SaturationRow> saturationRows() {
    std::vector<SaturationRow> rows;
    for (const double T : lineTemperatures) {
        const Saturation sat = saturationOfT(T);
        const State mixture = stateOfTX(T, 0.4);
        rows.push_back({T, sat.p, sat.liquid.rho, sat.vapour.rho, mixture.h, mixture.s});
    }
    return rows;
}

struct SaturationBench {
    const char* name;
    void (*call)(const SaturationRow&);
};

const SaturationBench saturationBenches[] = {
    {"stateOfTX/two-phase",
     [](const SaturationRow& r) { benchmark::DoNotOptimize(stateOfTX(r.T, 0.4)); }},
    {"stateOfPX/two-phase",
     [](const SaturationRow& r) { benchmark::DoNotOptimize(stateOfPX(r.p, 0.4)); }},
    {"stateOfHS/two-phase",
     [](const SaturationRow& r) { benchmark::DoNotOptimize(stateOfHS(r.h, r.s)); }},
    {"HofTP/saturation",
     [](const SaturationRow& r) {
         benchmark::DoNotOptimize(HofTP(r.T, r.p * (1.0 + 1e-5), kelvinKPa));
     }},
    {"saturationOfT/line", [](const SaturationRow& r) { benchmark::DoNotOptimize(saturationOfT(r.T)); }},
    {"singlePhaseOfTD/both-saturated",
     [](const SaturationRow& r) {
         benchmark::DoNotOptimize(singlePhaseOfTD(r.T, r.rhoL));
         benchmark::DoNotOptimize(singlePhaseOfTD(r.T, r.rhoV));
     }},
};

void printSaturationRatios(const PerCallReporter::NsPerCall& nsPerCall) {
    const struct {
        const char* engine;
        const char* reference;
    } pairs[] = {
        {"stateOfTX/two-phase", "HofTP/saturation"},
        {"stateOfPX/two-phase", "HofTP/saturation"},
        {"stateOfHS/two-phase", "HofTP/saturation"},
        {"saturationOfT/line", "singlePhaseOfTD/both-saturated"},
    };
    std::printf("\n| engine | against | engine ns/call | against ns/call | ratio |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    for (const auto& pair : pairs) {
        const auto engine = nsPerCall.find(pair.engine);
        const auto reference = nsPerCall.find(pair.reference);
        if (engine == nsPerCall.end() || reference == nsPerCall.end()) {
            continue;
        }
        std::printf("| %s | %s | %.0f | %.0f | %.3f |\n", pair.engine, pair.reference,
                    engine->second, reference->second, engine->second / reference->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<Pairing> all = pairings();
    std::printf("states bench: checking that every input set holds the states it names\n");
    std::fflush(stdout);
    static const std::vector<StateInputSet> tpSets = temperaturePressureSets();
    if (!setsAreWhatTheySay(all) || !fromTPSetsHold(tpSets)) {
        std::fprintf(stderr,
                     "states bench: the inputs above do not give the state their set stands "
                     "for; fix the engine, or the set in bench/state_input_sets.cpp, before "
                     "measuring\n");
        return 1;
    }
    for (const Pairing& pairing : all) {
        for (const StateInputSet& set : pairing.sets) {
            const auto calls = static_cast<double>(set.inputs.size());
            benchmark::RegisterBenchmark(
                benchmarkName(pairing.engineName, set).c_str(),
                [&pairing, &set, calls](benchmark::State& state) {
                    for ([[maybe_unused]] auto _ : state) {
                        for (const StateInput& in : set.inputs) {
                            benchmark::DoNotOptimize(pairing.engine(in.a, in.b));
                        }
                    }
                    state.counters["calls"] = calls;
                });
            benchmark::RegisterBenchmark(
                benchmarkName(pairing.worksheetName, set).c_str(),
                [&pairing, &set, calls](benchmark::State& state) {
                    for ([[maybe_unused]] auto _ : state) {
                        for (const StateInput& in : set.inputs) {
                            benchmark::DoNotOptimize(pairing.worksheet(in.a, in.b, kelvinKPa));
                        }
                    }
                    state.counters["calls"] = calls;
                });
        }
    }
    static std::vector<std::pair<std::string, std::vector<StateInput>>> fromTPInputs;
    for (const FromTP& pair : fromTP) {
        for (const StateInputSet& set : tpSets) {
            fromTPInputs.emplace_back(benchmarkName(pair.engineName, set), inputsFromTP(pair, set));
        }
    }
    std::size_t k = 0;
    for (const FromTP& pair : fromTP) {
        for (std::size_t j = 0; j < tpSets.size(); ++j, ++k) {
            const auto& [name, inputs] = fromTPInputs[k];
            const auto calls = static_cast<double>(inputs.size());
            benchmark::RegisterBenchmark(name.c_str(), [&pair, &inputs, calls](benchmark::State& state) {
                for ([[maybe_unused]] auto _ : state) {
                    for (const StateInput& in : inputs) {
                        benchmark::DoNotOptimize(pair.engine(in.a, in.b));
                    }
                }
                state.counters["calls"] = calls;
            });
        }
    }
    static const std::vector<SaturationRow> lineRows = saturationRows();
    for (const SaturationBench& bench : saturationBenches) {
        benchmark::RegisterBenchmark(bench.name, [&bench](benchmark::State& state) {
            for ([[maybe_unused]] auto _ : state) {
                for (const SaturationRow& row : lineRows) {
                    bench.call(row);
                }
            }
            state.counters["calls"] = static_cast<double>(lineRows.size());
        });
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PerCallReporter reporter(
        [](const PerCallReporter::NsPerCall& nsPerCall) {
            printRatios(all, nsPerCall);
            printFromTPRatios(tpSets, nsPerCall);
            printSaturationRatios(nsPerCall);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
