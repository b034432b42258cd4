// libkorva's array calls against one call at a time, and on 2 threads
// against 1, on the same states, in one run; after the runs a table of the
// ratios of states per second (wall time: threads are the point).
//
//   build/release/bench/korva-clib-bench [--benchmark_repetitions=3]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "korva.h"

namespace {

struct Inputs {
    int pair;
    std::vector<double> a, b;
};

// 1024 states per call in the caller's units (code 1: degC, bar, kJ/kg):
// liquid, two-phase and vapour along isobars for (p, h); liquid, vapour
// and supercritical for (T, p).
Inputs inputsOf(int pair) {
    Inputs in{pair, {}, {}};
    for (int k = 0; k < 1024; ++k) {
        const double t = (k % 32) / 31.0, u = (k / 32) / 31.0;
        if (pair == KORVA_PAIR_PH) {
            in.a.push_back(0.5 + 25.0 * u);
            in.b.push_back(150.0 + 300.0 * t);
        } else {
            in.a.push_back(-50.0 + 400.0 * t);
            in.b.push_back(0.5 + 60.0 * u);
        }
    }
    return in;
}

const char* pairName(int pair) { return pair == KORVA_PAIR_PH ? "PH" : "TP"; }

void oneAtATime(benchmark::State& state) {
    const Inputs in = inputsOf(static_cast<int>(state.range(0)));
    std::vector<double> values(in.a.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.a.size(); ++i) {
            korva_property(KORVA_PROPERTY_T, in.pair, in.a[i], in.b[i], 1, &values[i]);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.a.size()));
    state.SetLabel(pairName(in.pair));
}

void asArray(benchmark::State& state) {
    const Inputs in = inputsOf(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    std::vector<double> values(in.a.size());
    std::vector<int> outcomes(in.a.size());
    for (auto _ : state) {
        if (korva_property_array(KORVA_PROPERTY_T, in.pair, in.a.size(), in.a.data(), in.b.data(), 1, values.data(),
                                 outcomes.data(), threads) != KORVA_OK) {
            state.SkipWithError("the array call was refused");
            return;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.a.size()));
    state.SetLabel(pairName(in.pair));
}

BENCHMARK(oneAtATime)->ArgName("pair")->Arg(KORVA_PAIR_TP)->Arg(KORVA_PAIR_PH)->UseRealTime();
BENCHMARK(asArray)
    ->ArgNames({"pair", "threads"})
    ->Args({KORVA_PAIR_TP, 1})
    ->Args({KORVA_PAIR_TP, 2})
    ->Args({KORVA_PAIR_PH, 1})
    ->Args({KORVA_PAIR_PH, 2})
    ->UseRealTime();

// The console output, then the ratios of one run's states per second.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            // With repetitions the median stands for the benchmark.
            const bool stands = run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "median";
            if (stands && rate != run.counters.end() && run.error_message.empty()) {
                statesPerSecond_[run.run_name.str()] = rate->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nstates per second, ratios within this run:\n");
        for (const char* pair : {"TP", "PH"}) {
            const int code = std::string(pair) == "PH" ? KORVA_PAIR_PH : KORVA_PAIR_TP;
            const double single = rate("oneAtATime/pair:" + std::to_string(code));
            const double one = rate("asArray/pair:" + std::to_string(code) + "/threads:1");
            const double two = rate("asArray/pair:" + std::to_string(code) + "/threads:2");
            if (single > 0 && one > 0 && two > 0) {
                std::printf("  T from %s: one at a time %.4g/s, array %.4g/s (x%.2f), array on 2 threads %.4g/s "
                            "(x%.2f of 1 thread)\n",
                            pair, single, one, one / single, two, two / one);
            }
        }
    }

private:
    double rate(const std::string& name) const {
        const auto found = statesPerSecond_.find(name + "/real_time");
        return found == statesPerSecond_.end() ? 0.0 : found->second;
    }
    std::map<std::string, double> statesPerSecond_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
