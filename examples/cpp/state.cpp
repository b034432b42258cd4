// Every property of one state with its unit, from the command line:
//   state PAIR A B UNITS      e.g. state PH 10 250 1
// One korva_state call answers them all; each property's outcome says
// whether it has a number there.
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "korva.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: state PAIR A B UNITS   (e.g. state PH 10 250 1: 10 bar, 250 kJ/kg)\n");
        return 2;
    }
    int reversed = 0;
    const int pair = korva_input_pair_code(argv[1], KORVA_NUL_TERMINATED, &reversed);
    if (pair < 0) {
        std::fprintf(stderr, "state: %s: %s\n", argv[1], korva_outcome_text(KORVA_UNKNOWN_INPUT_PAIR));
        return 2;
    }
    double a = std::strtod(argv[2], nullptr);
    double b = std::strtod(argv[3], nullptr);
    if (reversed != 0) {
        std::swap(a, b);
    }
    const int units = std::atoi(argv[4]);

    // The count comes from the library, so a newer one's properties show too.
    const auto count = static_cast<std::size_t>(korva_property_count());
    std::vector<double> values(count);
    std::vector<int> outcomes(count);
    const int outcome = korva_state(pair, a, b, units, values.data(), outcomes.data(), count);
    std::printf("%s = %g %s, %s = %g %s: %s\n", korva_input_pair_help(pair, 0), a, korva_input_pair_unit(pair, 0, units),
                korva_input_pair_help(pair, 1), b, korva_input_pair_unit(pair, 1, units), korva_outcome_text(outcome));
    if (outcome != KORVA_OK && outcome != KORVA_EXTRAPOLATED) {
        return 1;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const int property = static_cast<int>(k);
        if (outcomes[k] == KORVA_OK || outcomes[k] == KORVA_EXTRAPOLATED) {
            std::printf("%-7s %-28s %.10g %s\n", korva_property_name(property), korva_property_help(property), values[k],
                        korva_property_unit(property, units));
        } else {
            std::printf("%-7s %-28s -\n", korva_property_name(property), korva_property_help(property));
        }
    }
    return 0;
}
