// The C interface's call behind the module's state() timed natively, for
// webassembly/bench/state_bench.mjs, which times the WebAssembly module on
// the same states in the same run.
//
//   korva_module_timer PASSES [PROPERTY] < STATES
//
// STATES: one "CODE a b units" line per state (e.g. "TP 300 1000 7"). Each
// pass reads each code and solves the state once through korva_state_reasons,
// every property with its phase as the module's state() asks them (its
// reasons only when read), and prints the nanoseconds per state of that pass. With PROPERTY
// (e.g. H), each pass instead asks that one property of each state through
// korva_property_by_name, as a spreadsheet cell does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "korva.h"

namespace {

struct Input {
    std::string code;
    double a;
    double b;
    int units;
};

}  // namespace

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 0;
    if (passes <= 0) {
        std::cerr
            << "usage: korva_module_timer PASSES [PROPERTY] < STATES (one \"CODE a b units\" line each)\n";
        return 2;
    }
    std::vector<Input> inputs;
    Input input;
    while (std::cin >> input.code >> input.a >> input.b >> input.units) {
        inputs.push_back(input);
    }
    if (inputs.empty() || !std::cin.eof()) {
        std::cerr << "korva_module_timer: read " << inputs.size()
                  << " states and then a line that is not \"CODE a b units\"; give one such line "
                     "per state\n";
        return 2;
    }
    std::vector<double> values(static_cast<std::size_t>(korva_property_count()));
    std::vector<int> outcomes(values.size());
    int phase = 0;
    const std::string property = argc > 2 ? argv[2] : "";
    double checksum = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (const Input& in : inputs) {
            if (property.empty()) {
                int reversed = 0;
                const int pair = korva_input_pair_code(in.code.data(), in.code.size(), &reversed);
                const double a = reversed != 0 ? in.b : in.a;
                const double b = reversed != 0 ? in.a : in.b;
                korva_state_reasons(pair, a, b, in.units, values.data(), outcomes.data(), values.size(), &phase,
                                    nullptr, 0, nullptr);
            } else {
                korva_property_by_name(property.data(), property.size(), in.code.data(), in.code.size(), in.a,
                                       in.b, in.units, values.data());
            }
            checksum += values[0];
        }
        const std::chrono::duration<double, std::nano> elapsed =
            std::chrono::steady_clock::now() - start;
        std::printf("%.1f\n", elapsed.count() / static_cast<double>(inputs.size()));
        std::fflush(stdout);
    }
    // Read, so no pass can be left out.
    std::fprintf(stderr, "korva_module_timer: %zu states, %d passes, checksum %.17g\n",
                 inputs.size(), passes, checksum);
    return 0;
}
