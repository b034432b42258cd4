#include <cmath>
#include <cstdio>
#include <string>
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

}  // namespace

int main(int argc, char** argv) {
    static const std::vector<Pairing> all = pairings();
    std::printf("states bench: checking that every input set holds the states it names\n");
    std::fflush(stdout);
    if (!setsAreWhatTheySay(all)) {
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PerCallReporter reporter(
        [](const PerCallReporter::NsPerCall& nsPerCall) { printRatios(all, nsPerCall); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
