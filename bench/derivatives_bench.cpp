#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/state_input_sets.h"
#include "states/partial_derivatives.h"
#include "states/state.h"

namespace korva {

// A finite-volume model's call per cell: the (p, h) state alone, beside the
// same state with (drho/dp)_h and (drho/dh)_p from its slopes, and with the
// fundamental derivative, on the same inputs in the same run, region by
// region (the last set two-phase, where the derivatives are the mixture's
// along the saturation line); and the same two derivatives of mixtures given
// as (T, x) at the benchmarks' line temperatures. The per-call table gives
// each one's time; the derivatives' cost is the difference to the state
// alone. scripts/count-derivatives.sh counts the same through the C
// interface in instructions.
namespace {

using V = StateVariable;

void setPerCall(benchmark::State& state, std::size_t count) {
    const auto calls = static_cast<double>(count);
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Mixtures of x = 0.05, 0.5 and 0.95 as (T, x).
std::vector<StateInput> mixturesOfTX() {
    std::vector<StateInput> inputs;
    for (const double T : lineTemperatures) {
        for (const double x : {0.05, 0.5, 0.95}) {
            inputs.push_back({T, x, Phase::twoPhase});
        }
    }
    return inputs;
}

void mixtureAlone(benchmark::State& state, const std::vector<StateInput>& inputs) {
    for (auto _ : state) {
        for (const StateInput& in : inputs) {
            const State s = stateOfTX(in.a, in.b);
            benchmark::DoNotOptimize(s.rho);
        }
    }
    setPerCall(state, inputs.size());
}

void mixtureWithDensityDerivatives(benchmark::State& state, const std::vector<StateInput>& inputs) {
    for (auto _ : state) {
        for (const StateInput& in : inputs) {
            const StateSlopes slopes = slopesOf(stateOfTX(in.a, in.b));
            benchmark::DoNotOptimize(partialDerivative(slopes, V::rho, V::p, V::h));
            benchmark::DoNotOptimize(partialDerivative(slopes, V::rho, V::h, V::p));
        }
    }
    setPerCall(state, inputs.size());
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
    const std::vector<StateInput> mixtures = mixturesOfTX();
    benchmark::RegisterBenchmark("derivatives/stateOfTX/two-phase", mixtureAlone, mixtures);
    benchmark::RegisterBenchmark("derivatives/stateOfTX+dRho/two-phase", mixtureWithDensityDerivatives,
                                 mixtures);
    return true;
}();

}  // namespace

}  // namespace korva
