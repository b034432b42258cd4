// Writes states/vapour_pressure_table.h: ln of the equation's own vapour
// pressure over the correlation's, at every kelvin from 165 K to 440 K, from
// the engine's phase equilibrium.
//   write-vapour-pressure-table              prints the header
//   write-vapour-pressure-table --check FILE checks FILE against it
// The check allows 1e-12 in each logarithm, a ten-thousandth of the margin
// the engine keeps around the estimate, so that a change of the equilibrium's
// last bits does not call for a new table but any real change does.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "elementary/elementary.h"
#include "states/saturation_correlations.h"
#include "states/state.h"
#include "states/vapour_pressure.h"

namespace {

using namespace korva::VapourPressureTable;

constexpr double checkTolerance = 1e-12;

bool tableValues(std::vector<double>& values) {
    for (int i = 0; i < nodes; ++i) {
        const double T = Tfirst_K + i;
        const korva::Saturation sat = korva::saturationOfT(T);
        if (sat.status != korva::Status::ok) {
            std::fprintf(stderr, "write-vapour-pressure-table: no phase equilibrium at %g K\n", T);
            return false;
        }
        values.push_back(korva::elementary::log(sat.p / korva::engine::psatOfT(T)));
    }
    return true;
}

void print(const std::vector<double>& values) {
    std::printf(
        "#pragma once\n\n"
        "#include <array>\n\n"
        "#include \"states/vapour_pressure.h\"\n\n"
        "// Written by tests/tables/write_vapour_pressure_table.cpp; do not edit.\n"
        "// ln(psat of the equation's phase equilibrium / psatOfT) at T = Tfirst_K + i K.\n"
        "namespace korva::VapourPressureTable {\n"
        "// clang-format off\n"
        "inline constexpr std::array<double, nodes> logRatio = {\n");
    for (const double value : values) {
        std::printf("    %.17g,\n", value);
    }
    std::printf("};\n// clang-format on\n}  // namespace korva::VapourPressureTable\n");
}

// The table's rows are the lines that hold one number and a comma.
int check(const char* path, const std::vector<double>& values) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "write-vapour-pressure-table: cannot read %s\n", path);
        return 1;
    }
    std::vector<double> stored;
    for (std::string line; std::getline(file, line);) {
        char* end = nullptr;
        const double value = std::strtod(line.c_str(), &end);
        if (end != line.c_str() && std::strcmp(end, ",") == 0) {
            stored.push_back(value);
        }
    }
    if (stored.size() != values.size()) {
        std::fprintf(stderr,
                     "write-vapour-pressure-table: %s has %zu values, the table %zu; "
                     "write it anew with: write-vapour-pressure-table > %s\n",
                     path, stored.size(), values.size(), path);
        return 1;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!(std::fabs(stored[i] - values[i]) <= checkTolerance)) {
            std::fprintf(stderr,
                         "write-vapour-pressure-table: at %g K %s holds %.17g, the "
                         "equilibrium gives %.17g; write it anew with: "
                         "write-vapour-pressure-table > %s\n",
                         Tfirst_K + static_cast<double>(i), path, stored[i], values[i], path);
            return 1;
        }
    }
    std::printf("write-vapour-pressure-table: %s is current (%zu values within %g)\n", path,
                values.size(), checkTolerance);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> values;
    if (!tableValues(values)) {
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        return check(argv[2], values);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: write-vapour-pressure-table [--check FILE]\n");
        return 2;
    }
    print(values);
    return 0;
}
