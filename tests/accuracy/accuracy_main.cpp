/*
 * Parses the command line into a SurveyGrid, a saturation-line step and an output format, checks
 * the grid, then prints one of two outputs. For CSV it streams one row per grid state. Otherwise
 * it runs the full survey and prints the Markdown report. Grid options go to setGridOption first;
 * only --format and --saturation-tstep are handled here. Every option except --help takes exactly
 * one following value, and any bad or unknown option ends the run with status 2.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/accuracy/accuracy_survey.h"
#include "tests/accuracy/number_option.h"

using namespace korva;

// korva-accuracy: measures the shipped functions against the precise solution
// of the same equations and prints the summary as Markdown tables, or every
// state's deviations as CSV. Progress goes to stderr.

namespace {

const char* usage =
    "usage: korva-accuracy [options]\n"
    "  --tmin K --tmax K --tstep K          temperatures (165, 1000, 2.5)\n"
    "  --pmin kPa --pmax kPa --per-decade N  pressures, log-spaced (0.001, 50000, 12)\n"
    "  --critical-tstep K --critical-pstep kPa\n"
    "                                       finer grid over the critical box (0.5, 5; 0 for none)\n"
    "  --saturation-tstep K                 saturation-line step (0.5; 0 for none)\n"
    "  --format markdown|csv                summary tables, or one row per state (markdown)\n";

// Columns follow stateFunctionInfo, whose order is the index order stateDeviations fills. This
// path skips runSurvey, so it computes no summaries and no saturation pass.
void printCsv(const SurveyGrid& grid) {
    std::printf("T_K,p_kPa,region");
    for (const FunctionInfo& info : stateFunctionInfo) {
        std::printf(",%s", info.name);
    }
    std::printf("\n");
    const auto states = statesOf(grid);
    int done = 0;
    for (const GridState& state : states) {
        // %.17g prints enough digits for the T and p of a row to be read back as the very same
        // doubles.
        std::printf("%.17g,%.17g,%s", state.T_K, state.p_kPa,
                    regionNames[static_cast<int>(regionOf(state.T_K, state.p_kPa))]);
        if (const auto deviations = stateDeviations(state.T_K, state.p_kPa)) {
            for (double d : *deviations) {
                std::printf(",%.6g", d);
            }
        } else {
            // A state with no precise density on the solver's branch still gets its row, with one
            // empty field per function so the columns stay aligned with the header.
            for (int f = 0; f < stateFunctionCount; ++f) {
                std::printf(",");
            }
        }
        std::printf("\n");
        if (++done % 500 == 0) {
            std::fprintf(stderr, "korva-accuracy: %d of %zu states\n", done, states.size());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SurveyGrid grid;
    double saturationStep = 0.5;
    std::string format = "markdown";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // Checked before the value is read, so a trailing option such as "--tmax" alone is
        // rejected rather than reading past argv.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "korva-accuracy: option %s needs a value\n%s", option.c_str(), usage);
            return 2;
        }
        const char* text = argv[++i];
        if (option == "--format") {
            format = text;
            if (format != "markdown" && format != "csv") {
                std::fprintf(stderr, "korva-accuracy: unknown format '%s'; use markdown or csv\n", text);
                return 2;
            }
            continue;
        }
        // --format was handled above because its value is text; every other option must parse as a
        // number.
        double value = 0.0;
        if (!parseNumber(text, value)) {
            std::fprintf(stderr, "korva-accuracy: %s wants a number, got '%s'\n", option.c_str(), text);
            return 2;
        }
        // Grid options are tried first, so a name setGridOption knows never reaches the checks
        // below.
        if (setGridOption(option, value, grid)) continue;
        if (option == "--saturation-tstep") saturationStep = value;
        else {
            std::fprintf(stderr, "korva-accuracy: unknown option %s\n%s", option.c_str(), usage);
            return 2;
        }
    }
    // The negated comparisons also reject NaN, since every comparison with NaN is false. A zero or
    // negative step, or pmin of zero, would keep the grid generators from ever passing their upper
    // bound.
    if (!(grid.Tstep_K > 0.0) || grid.pressuresPerDecade < 1 || !(grid.pmin_kPa > 0.0) ||
        !(grid.Tmin_K > 0.0) || grid.Tmax_K < grid.Tmin_K || grid.pmax_kPa < grid.pmin_kPa) {
        std::fprintf(stderr,
                     "korva-accuracy: the grid is empty or not positive; give 0 < tmin <= tmax, "
                     "tstep > 0, 0 < pmin <= pmax and per-decade >= 1\n");
        return 2;
    }

    if (format == "csv") {
        printCsv(grid);
        return 0;
    }
    // Progress goes to stderr so that stdout holds only the report.
    const SurveyResult result = runSurvey(grid, saturationStep, [](int done, int total) {
        std::fprintf(stderr, "korva-accuracy: %d of %d states\n", done, total);
    });
    std::fputs(markdownReport(result).c_str(), stdout);
    return 0;
}
