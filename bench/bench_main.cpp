#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/comparisons.h"
#include "bench/per_call_reporter.h"
#include "tests/same_double.h"

using namespace korva;

// Reference against fused path, one benchmark per operation and path, each
// iteration one pass over the operation's fixed input set. After the console
// output comes a table of CPU ns per call and the ratio reference / fused.
namespace {

constexpr const char* referencePrefix = "reference/";
constexpr const char* fusedPrefix = "fused/";

// The table after the console output: reference / fused, the speed-up.
void printRatios(const std::vector<std::string>& order,
                 const PerCallReporter::NsPerCall& nsPerCall) {
    std::printf("\n| operation | reference ns/call | fused ns/call | ratio |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const std::string& name : order) {
        const auto ref = nsPerCall.find(referencePrefix + name);
        const auto fast = nsPerCall.find(fusedPrefix + name);
        if (ref == nsPerCall.end() || fast == nsPerCall.end()) {
            continue;
        }
        std::printf("| %s | %.0f | %.0f | %.2f |\n", name.c_str(), ref->second, fast->second,
                    ref->second / fast->second);
    }
}

std::vector<Comparison> comparisons;

// Argument 0 picks the comparison, argument 1 the path (0 reference, 1 fused).
void measure(benchmark::State& state) {
    const Comparison& c = comparisons[static_cast<std::size_t>(state.range(0))];
    const Evaluation evaluate = state.range(1) == 0 ? c.reference : c.fused;
    while (state.KeepRunning()) {
        for (const Inputs& in : c.inputs) {
            benchmark::DoNotOptimize(evaluate(in));
        }
    }
    state.counters["calls"] = static_cast<double>(c.inputs.size());
}

// A ratio means nothing if the two paths do not compute the same numbers.
bool pathsAgree(const std::vector<Comparison>& comparisons) {
    bool agree = true;
    for (const Comparison& c : comparisons) {
        for (const Inputs& in : c.inputs) {
            const double ref = c.reference(in);
            const double fast = c.fused(in);
            if (!sameDouble(ref, fast)) {
                std::fprintf(stderr, "bench: %s(%.17g, %.17g): reference %.17g, fused %.17g\n",
                             c.name.c_str(), in.a, in.b, ref, fast);
                agree = false;
            }
        }
    }
    return agree;
}

}  // namespace

int main(int argc, char** argv) {
    comparisons = allComparisons();
    std::printf("bench: checking that both paths agree on every input\n");
    if (!pathsAgree(comparisons)) {
        std::fprintf(stderr,
                     "bench: the fused path differs from the reference on the inputs above; "
                     "fix the fused path before measuring it\n");
        return 1;
    }
    std::vector<std::string> order;
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
        const std::string& name = comparisons[i].name;
        const auto index = static_cast<std::int64_t>(i);
        order.push_back(name);
        benchmark::RegisterBenchmark((referencePrefix + name).c_str(), measure)->Args({index, 0});
        benchmark::RegisterBenchmark((fusedPrefix + name).c_str(), measure)->Args({index, 1});
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PerCallReporter reporter(
        [&order](const PerCallReporter::NsPerCall& nsPerCall) { printRatios(order, nsPerCall); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
