// Writes states/vapour_pressure_table.h: ln of the equation's own vapour
// pressure over the correlation's, at every kelvin from 165 K to 440 K, from
// the engine's phase equilibrium. The test vapour_pressure_table_is_current
// runs it and compares the output with the checked-in file.
#include <cmath>
#include <cstdio>

#include "fluid/ancillaries.h"
#include "states/state.h"
#include "states/vapour_pressure.h"

int main() {
    using namespace korva::VapourPressureTable;
    std::printf(
        "#pragma once\n\n"
        "#include <array>\n\n"
        "#include \"states/vapour_pressure.h\"\n\n"
        "// Written by tests/tables/write_vapour_pressure_table.cpp; do not edit.\n"
        "// ln(psat of the equation's phase equilibrium / psatOfT) at T = Tfirst_K + i K.\n"
        "namespace korva::VapourPressureTable {\n"
        "inline constexpr std::array<double, nodes> logRatio = {\n");
    for (int i = 0; i < nodes; ++i) {
        const double T = Tfirst_K + i;
        const korva::Saturation sat = korva::saturationOfT(T);
        if (sat.status != korva::Status::ok) {
            std::fprintf(stderr, "write_vapour_pressure_table: no phase equilibrium at %g K\n", T);
            return 1;
        }
        std::printf("    %.17g,\n", std::log(sat.p / korva::psatOfT(T)));
    }
    std::printf("};\n}  // namespace korva::VapourPressureTable\n");
    return 0;
}
