#include <benchmark/benchmark.h>

#include <vector>

#include "states/state.h"
#include "transport/transport.h"

namespace korva {

// Viscosity, thermal conductivity and Prandtl number at a state the engine has
// already solved, beside the engine's own stateOfTP on the same (T, p): the
// two per-call times of one run give the transport properties' cost relative
// to the state they belong to.
namespace {

struct TP {
    double T;  // K
    double p;  // kPa
};

// Liquid, vapour, supercritical, near-critical (where the enhancement is
// large) and extrapolated states.
const std::vector<TP> transportStates = {
    {200.0, 500.0},  {300.0, 1000.0}, {350.0, 20000.0}, {300.0, 10.0},   {400.0, 500.0},
    {445.0, 1900.0}, {450.0, 2500.0}, {443.0, 1880.0},  {600.0, 5000.0}, {900.0, 100.0},
};

// "calls" for the per-call table after the console output; "per_call" puts the
// time per call in the console line itself.
void setPerCall(benchmark::State& state) {
    const auto calls = static_cast<double>(transportStates.size());
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void etaLambdaPrandtlAtState(benchmark::State& state) {
    std::vector<State> solved;
    for (const TP& tp : transportStates) {
        solved.push_back(stateOfTP(tp.T, tp.p));
    }
    for (auto _ : state) {
        for (const State& s : solved) {
            const Transport t = transportOf(s);
            benchmark::DoNotOptimize(t.eta);
            benchmark::DoNotOptimize(t.lambda);
            benchmark::DoNotOptimize(t.prandtl);
        }
    }
    setPerCall(state);
}

void stateOfTPAtTheSameStates(benchmark::State& state) {
    for (auto _ : state) {
        for (const TP& tp : transportStates) {
            const State s = stateOfTP(tp.T, tp.p);
            benchmark::DoNotOptimize(s.rho);
        }
    }
    setPerCall(state);
}

}  // namespace

BENCHMARK(etaLambdaPrandtlAtState)->Name("transport/etaLambdaPrandtl");
BENCHMARK(stateOfTPAtTheSameStates)->Name("transport/stateOfTP");

}  // namespace korva
