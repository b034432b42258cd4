/*
 * Checks that propertyOf gives the same bits and the same outcome for a fixed list of calls,
 * whether one thread makes them or 1, 2 or 8 threads make them at once. calls() builds the list in
 * two steps. First it reads every input property at a few seed states. Then it feeds those values
 * back through each input pair and asks for every property in propertyList, and it adds one call
 * with an unknown pair code. The test runs the list once on the calling thread to fill alone. Each
 * worker then makes every call starting from its own offset and writes only into its own row of
 * together, so the comparison needs no locking.
 */
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "properties/property_functions.h"

using namespace korva;

// The property functions keep nothing between calls: every property from
// every pair answers the same bits and outcome whether one thread makes all
// the calls or several make them at once. Run also under ThreadSanitizer by
// the test command (scripts/test.sh).
namespace {

// One propertyOf call: the property asked for, the pair code, the two inputs in the order of the
// code's letters, and the unit system.
struct Call {
    Property property;
    std::string code;
    double a;
    double b;
    UnitSystem units;
};

bool same(const PropertyResult& x, const PropertyResult& y) {
    return x.outcome == y.outcome &&
           std::bit_cast<std::uint64_t>(x.value) == std::bit_cast<std::uint64_t>(y.value);
}

// Every property from the inputs of each pair, read off states in liquid,
// vapour, supercritical, two-phase and extrapolated regions (in K and kPa),
// and refused inputs.
std::vector<Call> calls() {
    struct Point {
        const char* code;
        double a, b;
    };
    const Point points[] = {{"TP", 300, 1000}, {"TP", 400, 100}, {"TP", 450, 5000}, {"TP", 700, 2000},
                            {"TX", 350, 0.4},  {"TX", 441, 1.0}, {"TP", 2000, 1}};
    std::vector<Call> calls;
    for (const Point& point : points) {
        // Reads property p at the seed point with unit system 7 and keeps only the value; the
        // seed's outcome is dropped, so whatever value a refused seed returns is still fed into
        // every pair below.
        const auto in = [&](Property p) { return propertyOf(p, point.code, point.a, point.b, 7).value; };
        const double T = in(Property::T), P = in(Property::P), D = in(Property::D), V = in(Property::V),
                     H = in(Property::H), S = in(Property::S), X = in(Property::X), U = in(Property::U);
        // Each pair takes its inputs in the order of its letters, so "DT" passes D then T and "HS"
        // passes H then S.
        const Point pairs[] = {{"TP", T, P}, {"DT", D, T}, {"TV", T, V}, {"PH", P, H}, {"SP", S, P},
                               {"HS", H, S}, {"TX", T, X}, {"PX", P, X}, {"TH", T, H}, {"ST", S, T},
                               {"PD", P, D}, {"DU", D, U}, {"HD", H, D}, {"DS", D, S}};
        for (const Point& pair : pairs) {
            // The list holds 7 seed points times 14 pairs times the size of propertyList, plus the
            // one call added below.
            for (const PropertyInfo& info : propertyList) {
                calls.push_back({info.property, pair.code, pair.a, pair.b, 7});
            }
        }
    }
    // A pair code not among those above, so the list also checks that a refused call gives the
    // same outcome on every thread.
    calls.push_back({Property::Cp, "QQ", 1, 2, 7});
    return calls;
}

class PropertyThreads : public testing::TestWithParam<int> {};

TEST_P(PropertyThreads, EveryPropertyAnswersTheBitsOfOneThreadAlone) {
    const std::vector<Call> all = calls();
    const auto answer = [](const Call& c) { return propertyOf(c.property, c.code, c.a, c.b, c.units); };
    std::vector<PropertyResult> alone;
    alone.reserve(all.size());
    for (const Call& c : all) {
        alone.push_back(answer(c));
    }

    // The thread count comes from the instantiation below; with 1 the threaded path is checked
    // against the plain loop on its own.
    const int threads = GetParam();
    // Every row is sized before any worker starts, so no vector grows while the threads run and no
    // two threads ever write the same element.
    std::vector<std::vector<PropertyResult>> together(static_cast<std::size_t>(threads),
                                                      std::vector<PropertyResult>(all.size()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // Spreads the threads' starting points across the list. For example, with 8 threads
            // and 1000 calls, thread 3 starts at 1000*3/8 = 375 and wraps modulo the size, so it
            // still makes all 1000 calls.
            const std::size_t start = all.size() * static_cast<std::size_t>(t) / static_cast<std::size_t>(threads);
            for (std::size_t k = 0; k < all.size(); ++k) {
                const std::size_t i = (start + k) % all.size();
                together[static_cast<std::size_t>(t)][i] = answer(all[i]);
            }
        });
    }
    // Every worker must finish before together is read; reading earlier would race with the
    // writes.
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < threads; ++t) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Call& c = all[i];
            const PropertyResult& got = together[static_cast<std::size_t>(t)][i];
            // Stops at the first mismatch, and the message rebuilds the call in the form the
            // spreadsheet function takes.
            ASSERT_TRUE(same(got, alone[i]))
                << "thread " << t << " of " << threads << ": " << infoOf(c.property).name << "Of(\"" << c.code
                << "\", " << c.a << ", " << c.b << ", " << c.units << ") gave " << got.value << " ("
                << outcomeText(got.outcome) << "), alone " << alone[i].value << " (" << outcomeText(alone[i].outcome)
                << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneTwoAndEightThreads, PropertyThreads, testing::Values(1, 2, 8));

}  // namespace
