// Fuzz target: the worksheet functions over arbitrary arguments.
//
// Input bytes: [0] the function (index into the function list, modulo
// the number of functions), [1..4] the unit code, [5..12] the first double,
// [13..20] the second double, each in the machine's byte order; missing bytes
// are zero, so any bit pattern (NaN payloads, infinities, denormals, negative
// zero) and any unit code reach every function.
//
// Every call must answer the one result record with type word 1, a code
// outside 0-7 must answer bit for bit what code 7 answers, and no call may do
// more work than its fixed bound: at most the number of model evaluations
// that its algorithm allows, each at the C library calls that one evaluation
// of that routine makes. The bound is checked by counting those calls (see
// work_meter.h), so a loop that would not end is stopped at its first call
// past the bound, on any machine, without a timer.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstddef>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fluid/ancillaries.h"
#include "tests/reference/properties.h"
#include "fuzz/work_meter.h"
#include "addin/result_record.h"
#include "units/unit_systems.h"
#include "addin/worksheet_exports.h"

using namespace korva;

namespace {

// C library calls of one evaluation of each model routine, measured once.
struct RoutineCosts {
    std::uint64_t psat;
    std::uint64_t dLiq;
    std::uint64_t dVap;
    std::uint64_t pressure;
    std::uint64_t slope;
    std::uint64_t enthalpy;
    std::uint64_t entropy;
    std::uint64_t compressibility;
};

template <class Routine>
std::uint64_t costOf(Routine routine) {
    WorkMeter::reset();
    volatile double sink = routine();
    (void)sink;
    return WorkMeter::calls();
}

RoutineCosts measureCosts() {
    // An ordinary liquid state: no routine takes an early exit there.
    const double T = 300.0;
    const double rho = 3.5;
    return {costOf([&] { return psatOfT(T); }),
            costOf([&] { return dLiqOfT(T); }),
            costOf([&] { return dVapOfT(T); }),
            costOf([&] { return pressureOfDT(rho, T); }),
            costOf([&] { return dPdD(rho, T); }),
            costOf([&] { return enthalpyOfDT(rho, T); }),
            costOf([&] { return entropyOfDT(rho, T); }),
            costOf([&] { return compressibilityOfDT(rho, T); })};
}

// Work of the two solvers, in C library calls, as their algorithms bound it.
// The density solver: one vapour pressure and one ancillary density to choose
// the phase and start, at most nine pressures and eight slopes in the Newton
// stage, then 32 pressures in the bisection.
std::uint64_t densitySolve(const RoutineCosts& c) {
    return c.psat + std::max(c.dLiq, c.dVap) + 9 * c.pressure + 8 * c.slope + 32 * c.pressure;
}
// The temperature search: the saturation temperature (32 vapour pressures),
// the property at both ancillary densities, then 32 halvings of one density
// solve and one property each.
std::uint64_t temperatureSearch(const RoutineCosts& c, std::uint64_t property) {
    return 32 * c.psat + c.dLiq + c.dVap + 2 * property + 32 * (densitySolve(c) + property);
}

using Bound = std::uint64_t (*)(const RoutineCosts& c);

// The fixed bound of each function's work, by name; every function of the
// table must have one.
struct NamedBound {
    const char* name;
    Bound bound;
};

constexpr NamedBound bounds[] = {
    {"Psat", [](const RoutineCosts& c) { return c.psat; }},
    {"Tsat", [](const RoutineCosts& c) { return 32 * c.psat; }},
    {"Vf", [](const RoutineCosts& c) { return c.dLiq; }},
    {"Vg", [](const RoutineCosts& c) { return c.dVap; }},
    {"Hf", [](const RoutineCosts& c) { return c.dLiq + c.enthalpy; }},
    {"Hg", [](const RoutineCosts& c) { return c.dVap + c.enthalpy; }},
    {"Sf", [](const RoutineCosts& c) { return c.dLiq + c.entropy; }},
    {"Sg", [](const RoutineCosts& c) { return c.dVap + c.entropy; }},
    {"PofTV", [](const RoutineCosts& c) { return c.pressure; }},
    {"VofTP", [](const RoutineCosts& c) { return densitySolve(c); }},
    {"HofTV", [](const RoutineCosts& c) { return c.enthalpy; }},
    {"HofTP", [](const RoutineCosts& c) { return densitySolve(c) + c.enthalpy; }},
    {"SofTV", [](const RoutineCosts& c) { return c.entropy; }},
    {"SofTP", [](const RoutineCosts& c) { return densitySolve(c) + c.entropy; }},
    {"TofPH", [](const RoutineCosts& c) { return temperatureSearch(c, c.enthalpy); }},
    {"TofPS", [](const RoutineCosts& c) { return temperatureSearch(c, c.entropy); }},
    // The temperature search, then the enthalpy at the density solved there,
    // or, for a two-phase input, at both ancillary densities.
    {"HofPS",
     [](const RoutineCosts& c) {
         return temperatureSearch(c, c.entropy) +
                std::max(densitySolve(c) + c.enthalpy, c.dLiq + c.dVap + 2 * c.enthalpy);
     }},
    {"ZofTV", [](const RoutineCosts& c) { return c.compressibility; }},
    {"ZofTP", [](const RoutineCosts& c) { return densitySolve(c) + c.compressibility; }},
};

// The fuzzer calls what the host calls: the exports, in list order.
constexpr const auto& functions = worksheetExports;
constexpr std::size_t functionCount = std::size(functions);

RoutineCosts costs{};
std::array<Bound, functionCount> boundOf{};
std::array<std::uint64_t, functionCount> callsMade{};

// How often each function was called, for the run's record.
void reportCalls() {
    std::uint64_t total = 0;
    for (const std::uint64_t n : callsMade) {
        total += n;
    }
    std::fprintf(stderr, "worksheet fuzz: %" PRIu64 " worksheet-function calls:", total);
    for (std::size_t i = 0; i < functionCount; ++i) {
        std::fprintf(stderr, " %s %" PRIu64, functions[i].name, callsMade[i]);
    }
    std::fprintf(stderr, "\n");
}

struct Call {
    std::size_t function;
    std::int32_t units;
    double a;
    double b;
};
Call current{};

void describe(const char* finding) {
    const WorksheetExport& f = functions[current.function];
    if (f.one != nullptr) {
        std::fprintf(stderr, "worksheet fuzz: %s in %s(%.17g [%016" PRIx64 "], %" PRId32 ")\n",
                     finding, f.name, current.a, std::bit_cast<std::uint64_t>(current.a),
                     current.units);
    } else {
        std::fprintf(stderr,
                     "worksheet fuzz: %s in %s(%.17g [%016" PRIx64 "], %.17g [%016" PRIx64
                     "], %" PRId32 ")\n",
                     finding, f.name, current.a, std::bit_cast<std::uint64_t>(current.a), current.b,
                     std::bit_cast<std::uint64_t>(current.b), current.units);
    }
}

[[noreturn]] void fail(const char* finding) {
    describe(finding);
    std::abort();
}

void overBudget() { fail("more work than the function's fixed bound"); }

XLOPER* callOnce(std::int32_t units) {
    const WorksheetExport& f = functions[current.function];
    WorkMeter::reset();
    WorkMeter::limitTo(boundOf[current.function](costs), overBudget);
    XLOPER* record = f.one != nullptr ? f.one(current.a, units) : f.two(current.a, current.b, units);
    WorkMeter::unlimit();
    ++callsMade[current.function];
    if (record != &ResultRecord) {
        fail("an answer other than the one result record");
    }
    if (record->xltype != xltypeNum) {
        fail("a result record whose type word is not 1");
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    costs = measureCosts();
    std::fprintf(stderr,
                 "worksheet fuzz: C library calls per evaluation: psatOfT %" PRIu64
                 ", dLiqOfT %" PRIu64 ", dVapOfT %" PRIu64 ", pressureOfDT %" PRIu64
                 ", dPdD %" PRIu64 ", enthalpyOfDT %" PRIu64 ", entropyOfDT %" PRIu64
                 ", compressibilityOfDT %" PRIu64 "\n",
                 costs.psat, costs.dLiq, costs.dVap, costs.pressure, costs.slope, costs.enthalpy,
                 costs.entropy, costs.compressibility);
    if (costs.psat == 0 || costs.pressure == 0) {
        std::fprintf(stderr, "worksheet fuzz: the work meter counted nothing; link the target with"
                             " the --wrap options of fuzz/CMakeLists.txt\n");
        std::exit(1);
    }
    for (std::size_t i = 0; i < functionCount; ++i) {
        const auto found = std::find_if(std::begin(bounds), std::end(bounds), [i](const NamedBound& b) {
            return std::strcmp(b.name, functions[i].name) == 0;
        });
        if (found == std::end(bounds)) {
            std::fprintf(stderr, "worksheet fuzz: %s has no bound of its work; add its row to"
                                 " `bounds` in fuzz/worksheet_fuzzer.cpp\n",
                         functions[i].name);
            std::exit(1);
        }
        boundOf[i] = found->bound;
    }
    std::atexit(reportCalls);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 21> bytes{};
    if (size > 0) {
        std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
    }
    current.function = bytes[0] % functionCount;
    std::memcpy(&current.units, &bytes[1], sizeof current.units);
    std::memcpy(&current.a, &bytes[5], sizeof current.a);
    std::memcpy(&current.b, &bytes[13], sizeof current.b);

    const std::uint64_t answer = std::bit_cast<std::uint64_t>(callOnce(current.units)->val.num);
    if (current.units < 0 || current.units >= unitSystemCount) {
        if (std::bit_cast<std::uint64_t>(callOnce(fallbackUnitSystem)->val.num) != answer) {
            fail("a unit code outside the table answering other than the fallback code 7");
        }
    }
    return 0;
}
