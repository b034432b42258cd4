/*
 * Runs korva-cfd's commands: openfoam fits polynomials with fitFluid and writes OpenFOAM
 * dictionaries, while table and grid write CSV text from temperatureTable or gridTable. Options
 * splits the flag-value pairs, and pressureIn, temperatureIn and countIn turn the values into
 * numbers in Pa, K and whole counts. Each command gathers its Outputs and hands them to writeAll
 * only after every input is checked and the fit or table has succeeded, so a refusal writes
 * nothing. Every refusal is thrown as a Failure carrying its exit code and is caught once, in
 * runCommand, which adds the message to err.
 */
#include "cfd/cfd_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <fstream>
#include <map>
#include <optional>

#include "cfd/engine_isobar.h"
#include "cfd/fluid_fit.h"
#include "cfd/openfoam_files.h"
#include "cfd/property_tables.h"

namespace korva::cfd {

namespace {

// Printed to out for help and to err when there are no arguments; also appended to unknown-command
// and unknown-option messages.
constexpr const char* usage =
    "korva-cfd: the KORVA-583 fluid for CFD solvers\n"
    "\n"
    "  korva-cfd openfoam --phase liquid|vapour --pressure 1bar --from 15C --to 45C\n"
    "            [--coefficients 8] [--max-error 1e-4] [--output FILE] [--coefficients-csv FILE]\n"
    "            [--cht-case CASE [--region fluid]]\n"
    "      OpenFOAM's thermophysicalProperties (icoPolynomial, hPolynomial, polynomial transport)\n"
    "      fitted over the range at the pressure, each property's largest error stated in it;\n"
    "      to standard output without --output. --cht-case writes what chtMultiRegionFoam\n"
    "      needs for a fluid region: CASE/constant/REGION/thermophysicalProperties,\n"
    "      turbulenceProperties (laminar), radiationProperties (none), and CASE/constant/g.\n"
    "  korva-cfd table --pressure 1bar --from 15C --to 45C [--count 31] [--output FILE]\n"
    "      CSV: the properties against temperature at the pressure.\n"
    "  korva-cfd grid --pressure 1bar --to-pressure 20bar [--pressure-count 20] --from 15C --to 150C\n"
    "            [--count 28] [--output FILE]\n"
    "      CSV: the properties on a (T, p) grid, two-phase cells marked.\n"
    "\n"
    "Pressures take a unit: Pa, kPa, bar, MPa (1bar, 100kPa); temperatures C or K (15C, 288.15K).\n"
    "Exit codes: 0 written, 1 a file could not be written, 2 refused (why on standard error,\n"
    "nothing written), 3 the error asked for is out of reach (nothing written).\n";

// code becomes the exit code: 1 a file not written, 2 refused, 3 the error asked for out of reach.
struct Failure {
    int code;
    std::string message;
};

// The text is cut at 127 characters by snprintf.
std::string format(const char* pattern, double x) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, x);
    return text;
}

// A number with a unit: "1bar", "1 bar", "288.15K".
std::pair<double, std::string> numberAndUnit(const std::string& text) {
    // strtod skips leading whitespace and stops after the number; the rest is the unit. Text that
    // is not a number, or that overflows, gives NaN and an empty unit.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(begin, &end);
    if (end == begin || errno != 0) {
        return {std::nan(""), ""};
    }
    // Only leading spaces are removed, so "1 bar" gives "bar" but "1bar " keeps a trailing space
    // and is refused as an unknown unit; a unit of spaces alone becomes empty.
    std::string unit(end);
    unit.erase(0, unit.find_first_not_of(' '));
    return {x, unit};
}

// Returns Pa: "1bar" gives 1e5 and "100kPa" gives 1e5.
double pressureIn(const std::string& option, const std::string& text) {
    const auto [x, unit] = numberAndUnit(text);
    static const std::map<std::string, double> units = {{"Pa", 1}, {"kPa", 1e3}, {"bar", 1e5}, {"MPa", 1e6}};
    if (!std::isfinite(x)) {
        throw Failure{2, option + " " + text + ": not a pressure; give a number and its unit, e.g. 1bar or 100kPa"};
    }
    const double pmax = engineConstant("pmax_kPa") * 1e3;
    if (unit.empty()) {
        // A bare number is read as Pa, the solver's unit; a small one is
        // almost surely bar or MPa written without its unit.
        if (x < 1000) {
            // "5" is refused here, while "101325" is accepted as Pa.
            throw Failure{2, option + " " + text + " has no unit and reads as " + format("%g", x) +
                                 " Pa, which looks like a pressure in bar or MPa: write the unit (" + format("%gbar", x) +
                                 ", " + format("%gMPa", x) + ", or " + format("%gPa", x) + " if you mean it)"};
        }
        return x;
    }
    const auto found = units.find(unit);
    if (found == units.end()) {
        throw Failure{2, option + " " + text + ": unknown unit \"" + unit + "\"; use Pa, kPa, bar or MPa"};
    }
    const double p = x * found->second;
    // Refuses zero and negative pressures; x is already known to be finite.
    if (!(p > 0)) {
        throw Failure{2, option + " " + text + ": a pressure must be above zero (absolute)"};
    }
    // The hint lists each unit that puts the same number between 1 kPa and the engine's highest
    // pressure. Since std::map orders its keys by byte value, the hints come as MPa, Pa, bar, kPa.
    if (p > pmax) {
        std::string hint;
        for (const auto& [name, factor] : units) {
            if (x * factor <= pmax && x * factor >= 1e3) {
                hint += (hint.empty() ? "" : " or ") + format("%g", x) + name;
            }
        }
        throw Failure{2, option + " " + text + " is " + format("%g", p) + " Pa, above the engine's highest pressure " +
                             format("%g", pmax / 1e5) + " bar: the wrong unit?" +
                             (hint.empty() ? std::string() : " Perhaps " + hint + ".")};
    }
    return p;
}

// C and degC add 273.15 and K is taken as it is: "15C" gives 288.15. The range is not checked
// here.
double temperatureIn(const std::string& option, const std::string& text) {
    const auto [x, unit] = numberAndUnit(text);
    if (!std::isfinite(x) || (unit != "C" && unit != "K" && unit != "degC")) {
        throw Failure{2, option + " " + text + ": give a temperature with its unit, C or K (15C, 288.15K)"};
    }
    return unit == "K" ? x : x + 273.15;
}

// The whole text must be the number, so "31x" is refused. The bounds keep the cast to int exact,
// and zero and negative counts pass, left to the callers' checks.
int countIn(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || n < -1000000 || n > 1000000) {
        throw Failure{2, option + " " + text + ": not a whole number"};
    }
    return static_cast<int>(n);
}

// arguments[0] is the command, and the pairs start at index 1. A repeated key keeps its last
// value, and a value beginning with "--" is still taken as a value.
class Options {
public:
    Options(const std::vector<std::string>& arguments, const std::vector<std::string>& known) {
        for (std::size_t i = 1; i < arguments.size(); i += 2) {
            const std::string& key = arguments[i];
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                throw Failure{2, "unknown option " + key + " for korva-cfd " + arguments[0] + "\n\n" + usage};
            }
            if (i + 1 >= arguments.size()) {
                throw Failure{2, key + " needs a value"};
            }
            values_[key] = arguments[i + 1];
        }
    }
    [[nodiscard]] std::optional<std::string> get(const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional(found->second);
    }
    // A missing required option is refused with exit code 2.
    [[nodiscard]] std::string need(const std::string& key) const {
        if (auto v = get(key)) {
            return *v;
        }
        throw Failure{2, "korva-cfd needs " + key + " (korva-cfd --help)"};
    }

private:
    std::map<std::string, std::string> values_;
};

// Rebuilds the command line, which is passed to the writers of each generated file.
std::string commandText(const std::vector<std::string>& arguments) {
    std::string text = "korva-cfd";
    for (const std::string& a : arguments) {
        text += " " + a;
    }
    return text;
}

// A path of "-" is also standard output (see writeAll).
struct Output {
    std::string path;  // empty: standard output
    std::string text;
};

// Each folder above the file made in turn, as mkdir -p does; one that cannot
// be made shows when the file is written. (POSIX calls, not std::filesystem,
// whose run-time pulls into the wheel's module a second definition of the
// C library's exp and log, with other last bits.)
void makeFoldersFor(const std::string& path) {
    // The search starts at index 1 so that an absolute path's leading slash is not a folder to
    // make: "a/b/c.txt" makes "a", then "a/b". Failures, such as a folder that already exists, are
    // ignored.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    }
}

// Outputs are taken in order, and those for standard output are appended to out. A file that fails
// throws exit code 1 after any earlier files have already been written.
void writeAll(const std::vector<Output>& outputs, std::string& out) {
    for (const Output& o : outputs) {
        if (o.path.empty() || o.path == "-") {
            out += o.text;
            continue;
        }
        makeFoldersFor(o.path);
        std::ofstream file(o.path, std::ios::binary);
        file << o.text;
        // Closing before the check makes a failed final flush show in the stream's state.
        file.close();
        if (!file) {
            throw Failure{1, "could not write " + o.path + ": check that its folder can be made and written to"};
        }
    }
}

int openfoam(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    const Options o(arguments, {"--phase", "--pressure", "--from", "--to", "--coefficients", "--max-error", "--output",
                                "--coefficients-csv", "--cht-case", "--region"});
    FitRequest request;
    const std::string phase = o.need("--phase");
    // "vapor" is accepted and read as vapour.
    if (phase != "liquid" && phase != "vapour" && phase != "vapor") {
        throw Failure{2, "--phase " + phase + ": liquid or vapour"};
    }
    request.phase = phase == "liquid" ? Phase::liquid : Phase::vapour;
    request.p_Pa = pressureIn("--pressure", o.need("--pressure"));
    request.lower_K = temperatureIn("--from", o.need("--from"));
    request.upper_K = temperatureIn("--to", o.need("--to"));
    if (auto n = o.get("--coefficients")) {
        request.coefficients = countIn("--coefficients", *n);
    }
    if (auto e = o.get("--max-error")) {
        // strtod with no end pointer ignores trailing text: "1e-4x" gives 1e-4, and "abc" gives 0,
        // which is refused.
        request.maxError = std::strtod(e->c_str(), nullptr);
        if (!(request.maxError > 0)) {
            throw Failure{2, "--max-error " + *e + ": a relative error above zero, e.g. 1e-4"};
        }
    }
    const auto result = fitFluid(request);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        // Only a fit that misses --max-error exits with 3; every other refusal exits with 2.
        throw Failure{refusal->errorNotReached ? 3 : 2, refusal->reason};
    }
    const auto& fit = std::get<FluidFit>(result);
    const std::string command = commandText(arguments);
    std::vector<Output> outputs;
    const std::string dictionary = thermophysicalProperties(fit, command);
    // With both --cht-case and --output, the dictionary is written twice.
    if (auto caseDir = o.get("--cht-case")) {
        // The region's own files in constant/REGION; g in constant/, where
        // chtMultiRegionFoam reads it for every region.
        const std::string region = o.get("--region").value_or("fluid");
        const std::string constant = *caseDir + "/constant/";
        outputs.push_back({constant + region + "/thermophysicalProperties", dictionary});
        outputs.push_back({constant + region + "/turbulenceProperties", laminarTurbulenceProperties()});
        outputs.push_back({constant + region + "/radiationProperties", noRadiationProperties()});
        outputs.push_back({constant + "g", gravityFile()});
    }
    // The dictionary goes to standard output only when neither --output nor --cht-case is given.
    if (auto path = o.get("--output"); path || !o.get("--cht-case")) {
        outputs.push_back({path.value_or(""), dictionary});
    }
    if (auto csv = o.get("--coefficients-csv")) {
        outputs.push_back({*csv, coefficientTable(fit, command)});
    }
    writeAll(outputs, out);
    // The error summary goes to err, so that standard output holds nothing but the dictionary.
    err += "korva-cfd: largest relative errors:";
    for (const PropertyFit& f : fit.properties) {
        err += std::string(" ") + f.name + format(" %.2g", f.stated);
    }
    err += format("; h %.2g J/kg\n", fit.enthalpyStated);
    return 0;
}

int table(const std::vector<std::string>& arguments, std::string& out, bool grid) {
    std::vector<std::string> known = {"--pressure", "--from", "--to", "--count", "--output"};
    if (grid) {
        known.insert(known.end(), {"--to-pressure", "--pressure-count"});
    }
    const Options o(arguments, known);
    TableRequest request;
    request.p_Pa = pressureIn("--pressure", o.need("--pressure"));
    request.lower_K = temperatureIn("--from", o.need("--from"));
    request.upper_K = temperatureIn("--to", o.need("--to"));
    // Defaults are passed as text through countIn, so they meet the same checks as a given count.
    request.count = countIn("--count", o.get("--count").value_or("31"));
    if (grid) {
        request.pHigh_Pa = pressureIn("--to-pressure", o.need("--to-pressure"));
        request.pCount = countIn("--pressure-count", o.get("--pressure-count").value_or("20"));
    }
    const std::string command = commandText(arguments);
    const auto result = grid ? gridTable(request, command) : temperatureTable(request, command);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        throw Failure{2, refusal->reason};
    }
    writeAll({{o.get("--output").value_or(""), std::get<std::string>(result)}}, out);
    return 0;
}

}  // namespace

int runCommand(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    try {
        // No arguments is a misuse: usage goes to err with exit 2. Asking for help puts it on out
        // with exit 0.
        if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
            (arguments.empty() ? err : out) += usage;
            return arguments.empty() ? 2 : 0;
        }
        if (arguments[0] == "openfoam") {
            return openfoam(arguments, out, err);
        }
        if (arguments[0] == "table" || arguments[0] == "grid") {
            return table(arguments, out, arguments[0] == "grid");
        }
        throw Failure{2, "unknown command " + arguments[0] + "\n\n" + usage};
    } catch (const Failure& failure) {
        // A newline is added unless the message already ends with one, as messages carrying usage
        // do.
        err += "korva-cfd: " + failure.message + (failure.message.back() == '\n' ? "" : "\n");
        // Not said for code 1, since earlier outputs may already have been written.
        if (failure.code == 2 || failure.code == 3) {
            err += "korva-cfd: nothing written\n";
        }
        return failure.code;
    }
}

}  // namespace korva::cfd
