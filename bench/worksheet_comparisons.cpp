#include <array>
#include <cstdint>
#include <utility>
#include <map>
#include <string>

#include "bench/comparisons.h"
#include "bench/input_sets.h"
#include "fluid/fused_model.h"
#include "tests/reference/reference_model.h"
#include "worksheet/equation_of_state_functions.h"
#include "worksheet/function_table.h"
#include "worksheet/inverse_functions.h"

namespace korva {

// The worksheet functions of the function table in unit system 7, the
// shipped core against the same function over the reference model. A function
// that evaluates no equation of state (Psat, Tsat, Vf, Vg) has one path and is
// measured against itself, to show it did not get slower.
namespace {

constexpr std::int32_t units = 7;
using R = ReferenceModel;

template <double (*F)(double, std::int32_t)>
double one(const Inputs& in) {
    return F(in.a, units);
}

template <double (*F)(double, double, std::int32_t)>
double two(const Inputs& in) {
    return F(in.a, in.b, units);
}

// The reference path of each function that has one.
const std::map<std::string, Evaluation>& referencePaths() {
    static const std::map<std::string, Evaluation> paths = {
        {"Hf", one<HfWith<R>>},       {"Hg", one<HgWith<R>>},       {"Sf", one<SfWith<R>>},
        {"Sg", one<SgWith<R>>},       {"PofTV", two<PofTVWith<R>>}, {"HofTV", two<HofTVWith<R>>},
        {"SofTV", two<SofTVWith<R>>}, {"ZofTV", two<ZofTVWith<R>>}, {"VofTP", two<VofTPWith<R>>},
        {"HofTP", two<HofTPWith<R>>}, {"SofTP", two<SofTPWith<R>>}, {"ZofTP", two<ZofTPWith<R>>},
        {"TofPH", two<TofPHWith<R>>}, {"TofPS", two<TofPSWith<R>>}, {"HofPS", two<HofPSWith<R>>},
    };
    return paths;
}

// The shipped path, through the function table.
template <std::size_t Index>
double shipped(const Inputs& in) {
    const korva::WorksheetFunction& f = korva::worksheetFunctions[Index];
    const double states[2] = {in.a, in.b};
    return f(states, units);
}

template <std::size_t... Index>
constexpr std::array<Evaluation, sizeof...(Index)> shippedPaths(std::index_sequence<Index...>) {
    return {shipped<Index>...};
}

// The input set that fits a function's arguments.
std::vector<Inputs> inputsFor(const korva::WorksheetFunction& f) {
    using korva::Quantity;
    const Quantity a = f.states[0].quantity;
    if (f.stateCount == 1) {
        if (a == Quantity::Temperature) {
            return saturationTemperatureSet();
        }
        std::vector<Inputs> pressures;
        for (const Inputs& in : pressureEnthalpySet()) {
            pressures.push_back({in.a, 0.0});
        }
        return pressures;
    }
    const Quantity b = f.states[1].quantity;
    if (a == Quantity::Temperature) {
        return b == Quantity::SpecificVolumeOfMolarDensity ? temperatureVolumeSet()
                                                           : temperaturePressureSet();
    }
    return b == Quantity::Enthalpy ? pressureEnthalpySet() : pressureEntropySet();
}

}  // namespace

std::vector<Comparison> worksheetComparisons() {
    constexpr auto shippedPath =
        shippedPaths(std::make_index_sequence<korva::worksheetFunctions.size()>());
    std::vector<Comparison> comparisons;
    for (std::size_t i = 0; i < korva::worksheetFunctions.size(); ++i) {
        const korva::WorksheetFunction& f = korva::worksheetFunctions[i];
        const auto reference = referencePaths().find(f.name);
        comparisons.push_back({f.name, inputsFor(f),
                               reference != referencePaths().end() ? reference->second : shippedPath[i],
                               shippedPath[i]});
    }
    return comparisons;
}

}  // namespace korva
