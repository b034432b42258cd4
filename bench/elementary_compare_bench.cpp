#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/engine_calls.h"
#include "bench/per_call_reporter.h"
#include "bench/state_input_sets.h"
#include "states/state.h"

// The same engine built twice into one program: on our elementary functions
// and on the C library's (bench/CMakeLists.txt compiles the second in the
// namespace korva_on_c_library). Every row is timed for both in one run, the
// runs in random interleaved order, so that the machine's load, which moves a
// row by a fifth or more between two runs of one program here, hits both
// alike. The table after the console output gives ours / the C library's CPU
// time per call, row by row.
namespace korva_on_c_library {
void engineCalls(korva::EngineCall* calls);
}

using namespace korva;

namespace {

struct Row {
    std::string name;
    EngineEntry entry;
    std::vector<StateInput> inputs;
};

constexpr const char* oursPrefix = "ours/";
constexpr const char* cLibraryPrefix = "C library/";

// Each region's (T, p) states, and each other pair's inputs of the same
// states; the (p, h) and (p, s) sets with their mixtures; (T, x), (p, x) and
// (h, s) inside the dome.
std::vector<Row> rows() {
    std::vector<Row> all;
    const std::vector<StateInputSet> tpSets = temperaturePressureSets();
    const struct {
        const char* name;
        EngineEntry entry;
        double State::*first;
        double State::*second;
    } pairs[] = {
        {"stateOfTP", EngineEntry::stateOfTP, &State::T, &State::p},
        {"stateOfTH", EngineEntry::stateOfTH, &State::T, &State::h},
        {"stateOfTS", EngineEntry::stateOfTS, &State::T, &State::s},
        {"stateOfPD", EngineEntry::stateOfPD, &State::p, &State::rho},
        {"stateOfDU", EngineEntry::stateOfDU, &State::rho, &State::u},
        {"stateOfDH", EngineEntry::stateOfDH, &State::rho, &State::h},
        {"stateOfDS", EngineEntry::stateOfDS, &State::rho, &State::s},
        {"transportOfTP", EngineEntry::transportOfTP, &State::T, &State::p},
        {"HOf(\"TP\")/7", EngineEntry::enthalpyOfTP, &State::T, &State::p},
    };
    for (const auto& pair : pairs) {
        for (const StateInputSet& set : tpSets) {
            all.push_back({std::string(pair.name) + "/" + set.name, pair.entry,
                           inputsOfTPStates(set, pair.first, pair.second)});
        }
    }
    for (const StateInputSet& set : pressureEnthalpySets()) {
        all.push_back({"stateOfPH/" + set.name, EngineEntry::stateOfPH, set.inputs});
    }
    for (const StateInputSet& set : pressureEntropySets()) {
        all.push_back({"stateOfPS/" + set.name, EngineEntry::stateOfPS, set.inputs});
    }
    Row tx{"stateOfTX/two-phase", EngineEntry::stateOfTX, {}};
    Row px{"stateOfPX/two-phase", EngineEntry::stateOfPX, {}};
    Row hs{"stateOfHS/two-phase", EngineEntry::stateOfHS, {}};
    for (const double T : lineTemperatures) {
        const State mixture = stateOfTX(T, 0.4);
        tx.inputs.push_back({T, 0.4, Phase::twoPhase});
        px.inputs.push_back({mixture.p, 0.4, Phase::twoPhase});
        hs.inputs.push_back({mixture.h, mixture.s, Phase::twoPhase});
    }
    all.push_back(std::move(tx));
    all.push_back(std::move(px));
    all.push_back(std::move(hs));
    return all;
}

// Both builds must be the same engine: each answer a number, the two within
// 1e-9 of each other (they differ only where the elementary functions round
// differently).
bool bothAgree(const std::vector<Row>& all, const EngineCall* ours, const EngineCall* theirs) {
    bool agree = true;
    for (const Row& row : all) {
        const auto k = static_cast<std::size_t>(row.entry);
        for (const StateInput& in : row.inputs) {
            const double a = ours[k](in.a, in.b);
            const double b = theirs[k](in.a, in.b);
            if (std::isfinite(a) && std::isfinite(b) &&
                std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fabs(a))) {
                continue;
            }
            std::fprintf(stderr,
                         "elementary compare: %s at (%.17g, %.17g): ours %.17g, the C "
                         "library's build %.17g\n",
                         row.name.c_str(), in.a, in.b, a, b);
            agree = false;
        }
    }
    return agree;
}

void registerRow(const std::string& name, EngineCall call, const std::vector<StateInput>& inputs) {
    const auto calls = static_cast<double>(inputs.size());
    benchmark::RegisterBenchmark(name.c_str(), [call, &inputs, calls](benchmark::State& state) {
        for ([[maybe_unused]] auto _ : state) {
            for (const StateInput& in : inputs) {
                benchmark::DoNotOptimize(call(in.a, in.b));
            }
        }
        state.counters["calls"] = calls;
    })->ComputeStatistics("min", [](const std::vector<double>& runs) {
        return *std::min_element(runs.begin(), runs.end());
    });
}

// Per row the fastest of the repetitions of each build (what a run the load
// spared costs) and their ratio, then the ratio of the medians beside it.
void printRatios(const std::vector<Row>& all, const PerCallReporter::NsPerCall& median,
                 const PerCallReporter::NsPerCall& fastest) {
    std::printf(
        "\n| row | C library ns/call | ours ns/call | ours / C library | of the medians |\n");
    std::printf("|---|---:|---:|---:|---:|\n");
    std::vector<double> ratios;
    std::vector<double> medianRatios;
    for (const Row& row : all) {
        const std::string ours = oursPrefix + row.name;
        const std::string theirs = cLibraryPrefix + row.name;
        if (!fastest.contains(ours) || !fastest.contains(theirs) || !median.contains(ours) ||
            !median.contains(theirs)) {
            continue;
        }
        ratios.push_back(fastest.at(ours) / fastest.at(theirs));
        medianRatios.push_back(median.at(ours) / median.at(theirs));
        std::printf("| %s | %.1f | %.1f | %.3f | %.3f |\n", row.name.c_str(), fastest.at(theirs),
                    fastest.at(ours), ratios.back(), medianRatios.back());
    }
    const auto summary = [](const char* what, std::vector<double> r) {
        if (r.empty()) {
            return;
        }
        std::sort(r.begin(), r.end());
        const auto above = std::count_if(r.begin(), r.end(), [](double x) { return x > 1.05; });
        std::printf("%s: median %.3f, largest %.3f, smallest %.3f; %ld of %zu rows above 1.05\n",
                    what, r[r.size() / 2], r.back(), r.front(), static_cast<long>(above), r.size());
    };
    std::printf("\n");
    summary("ours / C library, fastest runs", ratios);
    summary("ours / C library, medians", medianRatios);
}

}  // namespace

int main(int argc, char** argv) {
    static EngineCall ours[static_cast<int>(EngineEntry::count)];
    static EngineCall theirs[static_cast<int>(EngineEntry::count)];
    korva::engineCalls(ours);
    korva_on_c_library::engineCalls(theirs);
    std::printf("elementary compare: building the inputs and checking that both builds agree\n");
    std::fflush(stdout);
    static const std::vector<Row> all = rows();
    if (!bothAgree(all, ours, theirs)) {
        std::fprintf(stderr,
                     "elementary compare: the two builds of the engine disagree above; both must "
                     "be built from the same sources (rebuild korva-elementary-compare)\n");
        return 1;
    }
    for (const Row& row : all) {
        const auto k = static_cast<std::size_t>(row.entry);
        registerRow(oursPrefix + row.name, ours[k], row.inputs);
        registerRow(cLibraryPrefix + row.name, theirs[k], row.inputs);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PerCallReporter reporter(PerCallReporter::Tables(
        [](const PerCallReporter::NsPerCall& median, const PerCallReporter::NsPerCall& fastest) {
            printRatios(all, median, fastest);
        }));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
