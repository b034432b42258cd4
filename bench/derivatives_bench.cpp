#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/state_input_sets.h"
#include "states/partial_derivatives.h"
#include "states/state.h"

namespace korva {

// A finite-volume model's call per cell: the (p, h) state alone, beside the
// same state with (drho/dp)_h and (drho/dh)_p from one evaluation of its
// slopes, and with the fundamental
// derivative, on the same inputs in the same run, region by region (the last
// set two-phase, where the derivatives are the mixture's along the
// saturation line). The per-call table gives each one's time; the
// derivatives' cost is the difference to the state alone.
namespace {

using V = StateVariable;

void setPerCall(benchmark::State& state, std::size_t count) {
    const auto calls = static_cast<double>(count);
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void stateAlone(benchmark::State& state, const StateInputSet& set) {
    for (auto _ : state) {
        for (const StateInput& in : set.inputs) {
            const State s = stateOfPH(in.a, in.b);
            benchmark::DoNotOptimize(s.rho);
        }
    }
    setPerCall(state, set.inputs.size());
}

void stateWithDensityDerivatives(benchmark::State& state, const StateInputSet& set) {
    for (auto _ : state) {
        for (const StateInput& in : set.inputs) {
            const StateSlopes slopes = slopesOf(stateOfPH(in.a, in.b));
            benchmark::DoNotOptimize(partialDerivative(slopes, V::rho, V::p, V::h));
            benchmark::DoNotOptimize(partialDerivative(slopes, V::rho, V::h, V::p));
        }
    }
    setPerCall(state, set.inputs.size());
}

void stateWithFundamentalDerivative(benchmark::State& state, const StateInputSet& set) {
    for (auto _ : state) {
        for (const StateInput& in : set.inputs) {
            const State s = stateOfPH(in.a, in.b);
            benchmark::DoNotOptimize(fundamentalDerivativeOf(s));
        }
    }
    setPerCall(state, set.inputs.size());
}

[[maybe_unused]] const bool registered = [] {
    for (const StateInputSet& set : pressureEnthalpySets()) {
        benchmark::RegisterBenchmark(("derivatives/stateOfPH/" + set.name).c_str(), stateAlone, set);
        benchmark::RegisterBenchmark(("derivatives/stateOfPH+dRho/" + set.name).c_str(),
                                     stateWithDensityDerivatives, set);
        benchmark::RegisterBenchmark(("derivatives/stateOfPH+Gamma/" + set.name).c_str(),
                                     stateWithFundamentalDerivative, set);
    }
    return true;
}();

}  // namespace

}  // namespace korva
