#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "elementary/elementary.h"

namespace korva {

// Each of our elementary functions beside the C library's, over the same
// arguments from the ranges the engine uses, in one run: the two per-call
// times of a pair give the ratio.
namespace {

// 1024 arguments evenly over [lo, hi].
std::vector<double> spread(double lo, double hi) {
    std::vector<double> x(1024);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = lo + (hi - lo) * (static_cast<double>(i) + 0.5) / static_cast<double>(x.size());
    }
    return x;
}

template <class F>
void overArguments(benchmark::State& state, const std::vector<double>& x, F f) {
    for (auto _ : state) {
        for (const double v : x) {
            benchmark::DoNotOptimize(f(v));
        }
    }
    const auto calls = static_cast<double>(x.size());
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The exponents of the Helmholtz terms, the logarithms of tau, delta and
// pressures, the transport correlations' powers of reduced temperatures.
const std::vector<double> exponents = spread(-20.0, 5.0);
const std::vector<double> logArguments = spread(1e-3, 60.0);
const std::vector<double> powBases = spread(0.05, 5.0);
const std::vector<double> log1pArguments = spread(-0.99, 0.0);
const std::vector<double> expm1Arguments = spread(-10.0, 0.0);
const std::vector<double> sinArguments = spread(-5.0, 35.0);
const std::vector<double> atanArguments = spread(0.0, 50.0);

#define KORVA_ELEMENTARY_PAIR(name, arguments, ours, library)                                     \
    void name##Ours(benchmark::State& state) { overArguments(state, arguments, ours); }          \
    void name##CLibrary(benchmark::State& state) { overArguments(state, arguments, library); }    \
    BENCHMARK(name##Ours);                                                                        \
    BENCHMARK(name##CLibrary);

KORVA_ELEMENTARY_PAIR(exp, exponents, [](double x) { return elementary::exp(x); },
                      [](double x) { return std::exp(x); })
KORVA_ELEMENTARY_PAIR(log, logArguments, [](double x) { return elementary::log(x); },
                      [](double x) { return std::log(x); })
KORVA_ELEMENTARY_PAIR(pow, powBases, [](double x) { return elementary::pow(x, -0.7683); },
                      [](double x) { return std::pow(x, -0.7683); })
KORVA_ELEMENTARY_PAIR(log1p, log1pArguments, [](double x) { return elementary::log1p(x); },
                      [](double x) { return std::log1p(x); })
KORVA_ELEMENTARY_PAIR(expm1, expm1Arguments, [](double x) { return elementary::expm1(x); },
                      [](double x) { return std::expm1(x); })
KORVA_ELEMENTARY_PAIR(sin, sinArguments, [](double x) { return elementary::sin(x); },
                      [](double x) { return std::sin(x); })
KORVA_ELEMENTARY_PAIR(atan, atanArguments, [](double x) { return elementary::atan(x); },
                      [](double x) { return std::atan(x); })

// Each argument from the last answer: the latency that the engine's solvers
// wait on (log tau, then the exponentials of each term), where the rows
// above, of independent calls, measure throughput. The maps keep x within
// the engine's ranges.
template <class F>
void chained(benchmark::State& state, F f) {
    constexpr int calls = 1024;
    double x = 0.3;
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            x = f(x);
        }
        benchmark::DoNotOptimize(x);
    }
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define KORVA_ELEMENTARY_CHAIN(name, ours, library)                                            \
    void name##ChainedOurs(benchmark::State& state) { chained(state, ours); }                 \
    void name##ChainedCLibrary(benchmark::State& state) { chained(state, library); }          \
    BENCHMARK(name##ChainedOurs);                                                             \
    BENCHMARK(name##ChainedCLibrary);

KORVA_ELEMENTARY_CHAIN(exp, [](double x) { return elementary::exp(-x) * 0.5 + 0.2; },
                       [](double x) { return std::exp(-x) * 0.5 + 0.2; })
KORVA_ELEMENTARY_CHAIN(log, [](double x) { return elementary::log(x + 1.5) * 0.5; },
                       [](double x) { return std::log(x + 1.5) * 0.5; })

}  // namespace

}  // namespace korva
