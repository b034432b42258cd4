/*
 * Reads option-and-value pairs into an EngineGrid, measures each grid point with measureAt, then
 * pools every input pair's per-property deviations into one Cell per region and property. While
 * pooling it collects three lists of text lines: status or phase mismatches, inputs without a
 * converged precise state, and deviations that fail checkBound. The saturation line is measured
 * separately at the temperatures saturationTemperaturesOf yields. Printing starts only after all
 * measuring: the region tables, a table of the worst magnitude per pair and region, two saturation
 * tables split at 441 K, then the three lists. Cells keep pointers into the results vector, which
 * is not changed once measuring ends.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/accuracy/engine_survey.h"
#include "tests/accuracy/number_option.h"

using namespace korva;

// korva-engine-accuracy: the converged engine against the 128-bit solution of
// the same equations at exactly the engine's double inputs, for every input
// pair, as Markdown tables; the states beyond their bound listed in full.
// Progress goes to stderr.

namespace {

// Printed for --help and after every parse error; the values in parentheses are text only, since
// the parser never reads them and only overwrites the EngineGrid fields an option names.
const char* usage =
    "usage: korva-engine-accuracy [options]\n"
    "  --tmin K --tmax K --tstep K          single-phase temperatures (170, 990, 10)\n"
    "  --pmin kPa --pmax kPa --per-decade N  pressures, log-spaced (1e-4, 49990, 4)\n"
    "  --critical-tstep K --critical-pstep kPa\n"
    "                                       the critical box's mesh (0.5, 25; 0 for none)\n"
    "  --saturation-tstep K                 saturation line and mixtures (2.5; 0 for none)\n"
    "  --divisor N                          one state in N (1)\n";

// Where a Cell's worst deviation was found: the pair and its two inputs, both values, and pointers
// into the results that conditionOf needs. The saturation tables leave the pointers null and never
// follow them.
struct Location {
    InputPair pair = InputPair::TP;
    double a = NAN, b = NAN;
    double engine = NAN, reference = NAN;
    const PointResult* at = nullptr;
    const PairResult* result = nullptr;
};

// Keeps every magnitude for the median alongside the signed worst deviation, so a table can show
// both the typical and the extreme error.
struct Cell {
    std::vector<double> magnitudes;
    double worst = 0.0;
    Location worstAt;

    void add(double deviation, const Location& where) {
        magnitudes.push_back(std::fabs(deviation));
        // Written as a negated comparison: an infinite deviation replaces any finite worst, and
        // deviationText shows it as a NaN from the engine. A deviation equal in magnitude to the
        // current worst, say +0.3 after -0.3, leaves the earlier one and its location in place.
        if (!(std::fabs(deviation) <= std::fabs(worst))) {
            worst = deviation;
            worstAt = where;
        }
    }
};

// Takes the vector by value, so nth_element's reordering leaves the Cell's magnitudes untouched.
// With an even count it returns the upper middle value: for 4 values, index 2, the third smallest.
// An empty list gives NaN.
double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return NAN;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// An infinite deviation stands for a NaN from the engine. Zero prints as "0" rather than "+0". The
// forced sign of %+ gives text such as "+1.2e-13", and the per-pair table drops that first
// character.
std::string deviationText(double d) {
    char text[32];
    if (std::isinf(d)) {
        return "NaN from the engine";
    }
    if (d == 0.0) {
        return "0";
    }
    std::snprintf(text, sizeof text, "%+.2g", d);
    return text;
}

// Scale 0 marks a purely relative deviation, and scale 1 with unit "-" an absolute one such as x.
// Any other text is written into one static buffer that each call overwrites, and each printf
// below uses a single result.
const char* deviationKind(const PropertyInfo& info) {
    static char text[64];
    if (info.scale == 0.0) {
        return "relative";
    }
    if (info.scale == 1.0 && std::string(info.unit) == "-") {
        return "absolute";
    }
    std::snprintf(text, sizeof text, "rel., scale %g %s", info.scale, info.unit);
    return text;
}

std::string inputsText(InputPair pair, double a, double b) {
    char text[96];
    std::snprintf(text, sizeof text, "%s(%.10g, %.10g)", inputPairNames[static_cast<int>(pair)], a,
                  b);
    return text;
}

// An expected phase of none accepts either phase, as the phase check in main does.
const char* phaseName(Phase phase) { return phase == Phase::none ? "either" : phaseText(phase); }

// Rows for properties with no comparisons in this region are skipped.
void printRegionTable(int region, const std::array<Cell, propertyCount>& cells, int states) {
    std::printf("\n### %s (%d states)\n\n", engineRegionNames[region], states);
    std::printf("| property | deviation | compared | median | worst | worst at | condition |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int p = 0; p < propertyCount; ++p) {
        const Cell& cell = cells[p];
        if (cell.magnitudes.empty()) {
            continue;
        }
        const Location& w = cell.worstAt;
        std::string condition = "";
        // If the first deviation a Cell receives is exactly zero, it never replaces the initial
        // worst, so worstAt stays default with null pointers. That is why a zero worst is excluded
        // before conditionOf is called.
        if (w.at && cell.worst != 0.0 && !std::isinf(cell.worst)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2g",
                          conditionOf(*w.at, *w.result, static_cast<Property>(p)));
            condition = text;
        }
        std::printf("| %s | %s | %zu | %.2g | %s | %s | %s |\n", propertyInfo[p].name,
                    deviationKind(propertyInfo[p]), cell.magnitudes.size(),
                    medianOf(cell.magnitudes), deviationText(cell.worst).c_str(),
                    cell.worst == 0.0 ? "" : inputsText(w.pair, w.a, w.b).c_str(),
                    condition.c_str());
    }
}

}  // namespace

// Every option takes a value. --per-decade and --divisor are truncated toward zero by the cast, so
// 2.9 becomes 2.
int main(int argc, char** argv) {
    EngineGrid grid;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // A flag with nothing after it exits with status 2 before anything is measured.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "korva-engine-accuracy: option %s needs a value\n%s",
                         option.c_str(), usage);
            return 2;
        }
        double value = 0.0;
        // The pre-increment consumes the value, so the loop resumes at the next option.
        if (!parseNumber(argv[++i], value)) {
            std::fprintf(stderr, "korva-engine-accuracy: %s needs a number, not '%s'\n",
                         option.c_str(), argv[i]);
            return 2;
        }
        if (option == "--tmin") grid.Tmin_K = value;
        else if (option == "--tmax") grid.Tmax_K = value;
        else if (option == "--tstep") grid.Tstep_K = value;
        else if (option == "--pmin") grid.pmin_kPa = value;
        else if (option == "--pmax") grid.pmax_kPa = value;
        else if (option == "--per-decade") grid.pressuresPerDecade = static_cast<int>(value);
        else if (option == "--critical-tstep") grid.criticalTstep_K = value;
        else if (option == "--critical-pstep") grid.criticalPstep_kPa = value;
        else if (option == "--saturation-tstep") grid.saturationTstep_K = value;
        else if (option == "--divisor") grid.divisor = static_cast<int>(value);
        else {
            std::fprintf(stderr, "korva-engine-accuracy: unknown option %s\n%s", option.c_str(),
                         usage);
            return 2;
        }
    }
    // The step and the minimum pressure are tested as !(x > 0), so a NaN is rejected along with
    // zero and negative values.
    if (!(grid.Tstep_K > 0.0) || grid.pressuresPerDecade < 1 || grid.divisor < 1 ||
        !(grid.pmin_kPa > 0.0) || grid.criticalPstep_kPa <= 0.0) {
        std::fprintf(stderr,
                     "korva-engine-accuracy: steps, pressures and the divisor must be positive\n%s",
                     usage);
        return 2;
    }

    std::fprintf(stderr, "korva-engine-accuracy: laying out the grid\n");
    const std::vector<GridPoint> points = pointsOf(grid);
    std::vector<PointResult> results;
    results.reserve(points.size());
    for (const GridPoint& point : points) {
        results.push_back(measureAt(point));
        // Progress goes to stderr every 200 states, so the Markdown on stdout stays clean.
        if (results.size() % 200 == 0) {
            std::fprintf(stderr, "korva-engine-accuracy: %zu of %zu states\n", results.size(),
                         points.size());
        }
    }

    // cells and states are indexed by region, worstPerPair by pair and then region. worstPerPair
    // starts at zero, which the pair table prints as "-".
    std::array<std::array<Cell, propertyCount>, engineRegionCount> cells;
    std::array<int, engineRegionCount> states{};
    std::array<std::array<double, engineRegionCount>, inputPairCount> worstPerPair{};
    std::vector<std::string> statusProblems, unresolved, beyond;
    for (const PointResult& at : results) {
        // A grid point without a precise state is counted in no region, and none of its pairs is
        // compared.
        if (!at.resolved) {
            char text[160];
            std::snprintf(text, sizeof text, "grid state T %.17g K, p %.17g kPa, x %g", at.point.T_K,
                          at.point.p_kPa, at.point.x);
            unresolved.push_back(text);
            continue;
        }
        const int region = static_cast<int>(at.region);
        ++states[region];
        for (const PairResult& pair : at.pairs) {
            const bool phaseAgrees =
                pair.expectedPhase == Phase::none || pair.expectedPhase == pair.enginePhase;
            // A call with the wrong status or phase is listed, and its deviations are kept out of
            // every table and bound check.
            if (!pair.statusAgrees() || !phaseAgrees) {
                char text[300];
                std::snprintf(text, sizeof text, "%s(%.17g, %.17g): status %s, phase %s; expected %s",
                              inputPairNames[static_cast<int>(pair.pair)], pair.a, pair.b,
                              statusText(pair.status), phaseText(pair.enginePhase),
                              phaseName(pair.expectedPhase));
                statusProblems.push_back(text);
                continue;
            }
            if (!pair.resolved) {
                unresolved.push_back(inputsText(pair.pair, pair.a, pair.b));
                continue;
            }
            for (int p = 0; p < propertyCount; ++p) {
                const double d = pair.deviation[p];
                if (std::isnan(d)) {
                    continue;
                }
                // The pointers point into results and at.pairs. Both stay unchanged until printing
                // is over, so conditionOf can read them later.
                cells[region][p].add(d, {pair.pair, pair.a, pair.b, pair.engine[p],
                                         pair.reference[p], &at, &pair});
                // Keeps magnitudes only; an infinite deviation stays infinite here and prints as
                // NaN.
                double& w = worstPerPair[static_cast<int>(pair.pair)][region];
                w = std::fmax(w, std::fabs(d));
                // The bound check is independent of pooling: a failing deviation still counts in
                // its Cell and median.
                const BoundCheck check = checkBound(at, pair, static_cast<Property>(p));
                if (!check.passes) {
                    char text[400];
                    std::snprintf(text, sizeof text,
                                  "| %s | %s | %.17g | %.17g | %s | %.17g | %.17g | %+.2g | %.2g | %.2g |",
                                  engineRegionNames[region], propertyInfo[p].name, pair.a, pair.b,
                                  inputPairNames[static_cast<int>(pair.pair)], pair.engine[p],
                                  pair.reference[p], d, check.condition, check.allowed);
                    beyond.push_back(text);
                }
            }
        }
    }

    std::fprintf(stderr, "korva-engine-accuracy: saturation\n");
    const std::vector<double> saturationTemperatures =
        saturationTemperaturesOf(grid.saturationTmin_K, 1.0, grid.divisor);
    std::vector<SaturationResult> saturation;
    for (const double T : saturationTemperatures) {
        saturation.push_back(saturationAt(T));
    }

    std::printf("## The converged engine against the 128-bit solution\n\n");
    std::printf("Deviation: engine minus the precise state at exactly the engine's inputs, over the\n"
                "precise value (relative); for properties that pass through zero or are small\n"
                "differences (h, u, g, s, the Joule-Thomson coefficient, the expansivity), over the\n"
                "larger of the value and the scale given; x absolute. Each row pools every input\n"
                "pair; 'worst at' names the pair and its inputs, 'condition' is how many unit\n"
                "roundoffs the exact answer there moves by under one rounding of each input (h and\n"
                "s at the size of their terms), of a pressure the engine must compute as a sum, and\n"
                "of each equation of the phase equilibrium (docs/accuracy.md).\n");
    // Counts every engine call, including those listed as mismatched or unresolved.
    int compared = 0;
    for (const PointResult& at : results) {
        compared += static_cast<int>(at.pairs.size());
    }
    std::printf("\n%zu grid states, %d engine calls.\n", results.size(), compared);
    for (int r = 0; r < engineRegionCount; ++r) {
        if (states[r] > 0) {
            printRegionTable(r, cells[r], states[r]);
        }
    }

    std::printf("\n### Worst deviation over all properties, per input pair\n\n| pair |");
    for (int r = 0; r < engineRegionCount; ++r) {
        std::printf(" %s |", engineRegionNames[r]);
    }
    std::printf("\n|---|");
    for (int r = 0; r < engineRegionCount; ++r) {
        std::printf("---|");
    }
    std::printf("\n");
    for (int pair = 0; pair < inputPairCount; ++pair) {
        std::printf("| %s |", inputPairNames[pair]);
        for (int r = 0; r < engineRegionCount; ++r) {
            const double w = worstPerPair[pair][r];
            // A zero means nothing nonzero was recorded for that pair and region. The +1 strips
            // the sign that deviationText always writes.
            std::printf(" %s |", w == 0.0 ? "-" : std::isinf(w) ? "NaN" : deviationText(w).c_str() + 1);
        }
        std::printf("\n");
    }

    // Both Cells store the temperature as input a. Whenever add has just made this temperature the
    // worst, worstAt.a equals s.T_K, and the condition is taken from this row. The condition
    // therefore follows the worst deviation, not the last row read.
    const auto printSaturation = [&](const char* title, double from, double to) {
        std::printf("\n### Saturation, %s\n\n", title);
        std::printf("| property | deviation | saturationOfT median | worst | at T (K) | condition | "
                    "saturationOfP median | worst | at T (K) | condition |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
        for (int p = 0; p < saturationPropertyCount; ++p) {
            Cell ofT, ofP;
            double conditionT = NAN, conditionP = NAN;
            for (const SaturationResult& s : saturation) {
                if (!s.resolved || s.T_K < from || s.T_K > to) {
                    continue;
                }
                if (!std::isnan(s.ofT[p])) {
                    ofT.add(s.ofT[p], {InputPair::TX, s.T_K, s.p_kPa});
                    if (ofT.worstAt.a == s.T_K) {
                        conditionT = s.conditionOfT[p];
                    }
                }
                if (!std::isnan(s.ofP[p])) {
                    ofP.add(s.ofP[p], {InputPair::PX, s.T_K, s.p_kPa});
                    if (ofP.worstAt.a == s.T_K) {
                        conditionP = s.conditionOfP[p];
                    }
                }
            }
            // The leading "|" of the second column is dropped at the call so that the two columns
            // join with a single separator.
            const auto column = [](const Cell& c, double condition) {
                char text[128];
                if (c.magnitudes.empty()) {
                    return std::string("| - | - | - | - |");
                }
                std::snprintf(text, sizeof text, "| %.2g | %s | %.9g | %.2g |",
                              medianOf(c.magnitudes), deviationText(c.worst).c_str(), c.worstAt.a,
                              condition);
                return std::string(text);
            };
            std::printf("| %s | %s %s %s\n", saturationPropertyInfo[p].name,
                        deviationKind(saturationPropertyInfo[p]), column(ofT, conditionT).c_str(),
                        column(ofP, conditionP).c_str() + 1);
        }
    };
    // The first table takes temperatures up to 441 K inclusive. The second starts just above 441
    // K, and its upper limit of 1e9 admits everything higher.
    printSaturation("165 K to 441 K", 0.0, 441.0);
    printSaturation("441 K to 1 microkelvin below Tc", 441.0 + 1e-9, 1e9);
    // Every saturation result is checked against saturationBoundOf at its temperature and
    // condition, whether resolved or not; NaN deviations are skipped inside note.
    for (const SaturationResult& s : saturation) {
        for (int p = 0; p < saturationPropertyCount; ++p) {
            const auto note = [&](const char* call, double input, double d, double condition) {
                const double allowed = saturationBoundOf(s.T_K, condition);
                if (std::isnan(d) || std::fabs(d) <= allowed) {
                    return;
                }
                char text[400];
                std::snprintf(text, sizeof text,
                              "| saturation | %s | %.17g | | %s | | | %+.2g | %.2g | %.2g |",
                              saturationPropertyInfo[p].name, input, call, d, condition, allowed);
                beyond.push_back(text);
            };
            note("saturationOfT", s.T_K, s.ofT[p], s.conditionOfT[p]);
            note("saturationOfP", s.p_kPa, s.ofP[p], s.conditionOfP[p]);
        }
        // Status problems are reported only for resolved temperatures, where the precise state
        // exists to compare against.
        if (s.resolved && (s.statusOfT != Status::ok || s.statusOfP != Status::ok)) {
            char text[200];
            std::snprintf(text, sizeof text, "saturation at T %.17g K / p %.17g kPa: status %s, %s",
                          s.T_K, s.p_kPa, statusText(s.statusOfT), statusText(s.statusOfP));
            statusProblems.push_back(text);
        }
    }

    std::printf("\n### Status and phase\n\n");
    if (statusProblems.empty()) {
        std::printf("Every call answered ok or extrapolated, in the phase of the precise state.\n");
    }
    for (const std::string& line : statusProblems) {
        std::printf("- %s\n", line.c_str());
    }
    if (!unresolved.empty()) {
        std::printf("\nNo precise state converged at %zu inputs:\n\n", unresolved.size());
        for (const std::string& line : unresolved) {
            std::printf("- %s\n", line.c_str());
        }
    }
    // The text printed here is a fixed description of the limits; the limits actually applied come
    // from checkBound and saturationBoundOf.
    std::printf("\n### Beyond the bound (1e-12; 1e-8 in the critical box; or %g ulp times the "
                "condition number)\n\n",
                conditionAllowance / 2.0);
    if (beyond.empty()) {
        std::printf("None.\n");
    } else {
        std::printf("| region | property | a | b | pair | engine | precise | deviation | "
                    "condition | allowed |\n|---|---|---|---|---|---|---|---|---|---|\n");
        for (const std::string& line : beyond) {
            std::printf("%s\n", line.c_str());
        }
    }
    std::fprintf(stderr, "korva-engine-accuracy: done\n");
    return 0;
}
