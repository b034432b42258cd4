#include <benchmark/benchmark.h>

#include <vector>

#include "states/state.h"
#include "properties/property_functions.h"

namespace korva {

// The property functions against the engine they answer from, on the same
// (T, p): what the codes, the unit conversion and the outcome cost per call,
// and what one solve for every property saves over one call per property.
namespace {

struct TP {
    double T;  // K
    double p;  // kPa
};

// Liquid, vapour, supercritical, near-critical and extrapolated states.
const std::vector<TP> propertyStates = {
    {200.0, 500.0},  {300.0, 1000.0}, {350.0, 20000.0}, {300.0, 10.0},   {400.0, 500.0},
    {445.0, 1900.0}, {450.0, 2500.0}, {443.0, 1880.0},  {600.0, 5000.0}, {900.0, 100.0},
};

void setPerCall(benchmark::State& state) {
    const auto calls = static_cast<double>(propertyStates.size());
    state.counters["calls"] = calls;
    state.counters["per_call"] = benchmark::Counter(
        calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void engineStateOfTP(benchmark::State& state) {
    for (auto _ : state) {
        for (const TP& tp : propertyStates) {
            const State s = stateOfTP(tp.T, tp.p);
            benchmark::DoNotOptimize(s.h);
        }
    }
    setPerCall(state);
}

// HOf("TP", T, P, units) as every host calls it: the code read from its text.
void enthalpyOfTPByCode(benchmark::State& state) {
    const auto units = static_cast<UnitSystem>(state.range(0));
    // The same states in the caller's units (code 1: degC and bar).
    std::vector<TP> inputs;
    for (const TP& tp : propertyStates) {
        inputs.push_back(units == 1 ? TP{tp.T - 273.15, tp.p / 100.0} : tp);
    }
    for (auto _ : state) {
        for (const TP& tp : inputs) {
            const PropertyResult r = propertyOf(Property::H, "TP", tp.T, tp.p, units);
            benchmark::DoNotOptimize(r.value);
        }
    }
    setPerCall(state);
}

// Every property of a state: one solve and a pick per property, as
// korva.state does, against one property function call per property.
void everyPropertyFromOneSolve(benchmark::State& state) {
    for (auto _ : state) {
        for (const TP& tp : propertyStates) {
            const SolvedState solved = solveState(InputPair::TP, tp.T, tp.p, 7, true);
            for (const PropertyInfo& info : propertyList) {
                benchmark::DoNotOptimize(propertyOfState(solved, info.property, 7).value);
            }
        }
    }
    setPerCall(state);
}

void everyPropertyOneCallEach(benchmark::State& state) {
    for (auto _ : state) {
        for (const TP& tp : propertyStates) {
            for (const PropertyInfo& info : propertyList) {
                benchmark::DoNotOptimize(propertyOf(info.property, InputPair::TP, tp.T, tp.p, 7).value);
            }
        }
    }
    setPerCall(state);
}

}  // namespace

BENCHMARK(engineStateOfTP)->Name("properties/stateOfTP");
BENCHMARK(enthalpyOfTPByCode)->Name("properties/HOf(\"TP\")")->Arg(7)->Arg(1);
BENCHMARK(everyPropertyFromOneSolve)->Name("properties/every property, one solve");
BENCHMARK(everyPropertyOneCallEach)->Name("properties/every property, a call each");

}  // namespace korva
