#include <array>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/same_double.h"
#include "worksheet/function_table.h"
#include "units/unit_conversions.h"

using namespace korva;

// The core keeps no state: every function called from several threads at
// once answers each call with the bits of the same call made alone. Run also
// under ThreadSanitizer by the test command (scripts/test.sh).
namespace {

struct Call {
    const korva::WorksheetFunction* function;
    std::array<double, 2> states;
    UnitSystem units;
};

// Internal-unit values of each quantity, from ordinary states to the
// solvers' limits, in every unit system and one code outside the table.
std::vector<Call> callsOfEveryFunction() {
    using korva::Quantity;
    const auto valuesOf = [](Quantity q) -> std::vector<double> {
        switch (q) {
            case Quantity::Temperature: return {150.0, 250.0, 400.0, 441.81, 700.0};
            case Quantity::Pressure: return {0.01, 82.5, 1000.0, 1869.0, 30000.0};
            case Quantity::SpecificVolumeOfMolarDensity: return {0.0007, 0.003, 0.2};
            case Quantity::Enthalpy: return {-1.0, 150.0, 300.0, 1600.0};
            case Quantity::Entropy: return {0.5, 1.2, 1.6};
            // The worksheet functions take no argument of any other quantity.
            default: break;
        }
        return {1.0};
    };
    std::vector<Call> calls;
    for (const korva::WorksheetFunction& f : korva::worksheetFunctions) {
        for (UnitSystem units = 0; units <= unitSystemCount; ++units) {
            for (const double a : valuesOf(f.states[0].quantity)) {
                const double a_user = korva::inUnits(f.states[0].quantity, a, units);
                if (f.stateCount == 1) {
                    calls.push_back({&f, {a_user, 0.0}, units});
                    continue;
                }
                for (const double b : valuesOf(f.states[1].quantity)) {
                    calls.push_back({&f, {a_user, korva::inUnits(f.states[1].quantity, b, units)}, units});
                }
            }
        }
    }
    return calls;
}

}  // namespace

TEST(CoreThreads, EveryFunctionFromFourThreadsAtOnceAnswersAsAlone) {
    const std::vector<Call> calls = callsOfEveryFunction();
    std::vector<double> alone(calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        alone[i] = (*calls[i].function)(calls[i].states.data(), calls[i].units);
    }

    // Each thread walks all calls from its own starting point, so different
    // functions and states run side by side.
    constexpr int threads = 4;
    std::vector<std::vector<double>> together(threads, std::vector<double>(calls.size()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&calls, &together, t] {
            const std::size_t start = calls.size() * static_cast<std::size_t>(t) / threads;
            for (std::size_t k = 0; k < calls.size(); ++k) {
                const std::size_t i = (start + k) % calls.size();
                together[t][i] = (*calls[i].function)(calls[i].states.data(), calls[i].units);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }

    for (int t = 0; t < threads; ++t) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            ASSERT_TRUE(sameDouble(together[t][i], alone[i]))
                << "thread " << t << ": " << c.function->name << "(" << c.states[0] << ", "
                << c.states[1] << ", " << c.units << ") answered " << together[t][i]
                << " alone, " << alone[i];
        }
    }
}
