// korva-cfd against the engine: what its files state is never below what an
// independent dense check finds, its refusals write nothing and say why, and
// its tables' stated interpolation errors hold. Every expected number comes
// from korva.h here, not from the fit's own measurement.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cfd/cfd_command.h"
#include "korva.h"

namespace {

namespace fs = std::filesystem;

// What runCommand returns and writes: the exit code, the dictionary or CSV text in out, and the
// refusal or progress text in err.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& arguments) {
    // Running the command in-process with string sinks lets each test search the written text
    // directly, without files or stdout.
    Outcome r;
    r.code = korva::cfd::runCommand(arguments, r.out, r.err);
    return r;
}

fs::path scratch(const std::string& name) {
    // Including the process id keeps concurrent test runs out of each other's files.
    // create_directories does nothing when the directory already exists; the named file itself is
    // neither created nor removed.
    const fs::path dir = fs::temp_directory_path() / ("korva-cfd-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// The engine's state at one (T, p), scaled to the units the tested files are compared in; phase is
// the value korva_state_reasons reports.
struct EngineState {
    double rho, cp, mu, kappa, h;
    int phase;
};

EngineState engine(double T_K, double p_Pa) {
    std::array<double, KORVA_PROPERTY_COUNT> v{};
    int phase = 0;
    // The pressure is divided by 1000 (1e5 Pa becomes 100) and cp and h are multiplied by 1000,
    // matching the engine's units to those the dictionary and tables are compared in. v starts at
    // zero.
    korva_state_reasons(KORVA_PAIR_TP, T_K, p_Pa / 1000, 7, v.data(), nullptr, v.size(), &phase, nullptr, 0, nullptr);
    return {v[KORVA_PROPERTY_D], v[KORVA_PROPERTY_Cp] * 1000, v[KORVA_PROPERTY_Mu], v[KORVA_PROPERTY_Lambda],
            v[KORVA_PROPERTY_H] * 1000, phase};
}

std::vector<long double> coefficients(const std::string& dictionary, const std::string& name) {
    std::smatch m;
    // Matches "name<8> ( ... )" and captures the text between the parentheses. EXPECT rather than
    // ASSERT lets a test report every missing list.
    EXPECT_TRUE(std::regex_search(dictionary, m, std::regex(name + R"(<8>\s*\(([^)]*)\))"))) << name;
    std::vector<long double> c;
    std::istringstream numbers(m[1].str());
    for (std::string x; numbers >> x;) {
        // stold keeps digits beyond a double's precision, so horner evaluates the polynomial as
        // written.
        c.push_back(std::stold(x));
    }
    EXPECT_EQ(c.size(), 8U) << name;
    return c;
}

double stated(const std::string& dictionary, const std::string& name) {
    std::smatch m;
    // Matches the dictionary's comment line "//   name value", three spaces after the slashes, and
    // answers the value.
    EXPECT_TRUE(std::regex_search(dictionary, m, std::regex("//   " + name + R"(\s+([0-9.eE+-]+))"))) << name;
    return std::stod(m[1].str());
}

// Horner's rule in 80-bit arithmetic: the written polynomial itself, apart
// from how a solver rounds it.
long double horner(const std::vector<long double>& c, long double T) {
    // Worked example: c = {1, 2, 3} at T = 2 gives v = 3, then 3·2 + 2 = 8, then 8·2 + 1 = 17,
    // which equals 1 + 2·2 + 3·4.
    long double v = 0;
    for (std::size_t k = c.size(); k-- > 0;) {
        v = v * T + c[k];
    }
    return v;
}

// The power sum in doubles, as the solver forms it.
double powerSum(const std::vector<long double>& c, double T) {
    // Each coefficient is rounded to a double and the powers are built by repeated multiplication,
    // so the rounding differs from horner's; the test keeps the worse of the two.
    double v = static_cast<double>(c[0]), power = 1;
    for (std::size_t k = 1; k < c.size(); ++k) {
        power *= T;
        v += static_cast<double>(c[k]) * power;
    }
    return v;
}

// One parametrised case: phase and pressure go to the command as written, p_Pa gives the same
// pressure in Pa to the engine, and the range is in degrees Celsius.
struct Range {
    const char* phase;
    const char* pressure;
    double p_Pa;
    double from_C, to_C;
};

// gtest uses this to name a failing parameter, e.g. "liquid at 1bar, 0 to 45 degC".
void PrintTo(const Range& r, std::ostream* os) {
    *os << r.phase << " at " << r.pressure << ", " << r.from_C << " to " << r.to_C << " degC";
}

class StatedError : public testing::TestWithParam<Range> {};

// The three ranges the README's table gives: each property's stated error
// against the largest found at 7919 temperatures (not the fit's own 4001),
// the written polynomial evaluated both exactly and as the solver does; the
// enthalpy's against the engine's enthalpy differences.
TEST_P(StatedError, IsNeverBelowADenseCheck) {
    const Range r = GetParam();
    // to_string writes six decimals, so the command receives e.g. "0.000000C" and "45.000000C".
    const Outcome result = run({"openfoam", "--phase", r.phase, "--pressure", r.pressure, "--from",
                            std::to_string(r.from_C) + "C", "--to", std::to_string(r.to_C) + "C"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string& d = result.out;
    const std::array<std::string, 4> names = {"rho", "Cp", "mu", "kappa"};
    const std::array<std::string, 4> lists = {"rhoCoeffs", "CpCoeffs", "muCoeffs", "kappaCoeffs"};
    std::array<std::vector<long double>, 4> c;
    std::array<double, 4> worst{};
    for (std::size_t k = 0; k < 4; ++k) {
        c[k] = coefficients(d, lists[k]);
    }
    // The command takes Celsius; the engine takes Kelvin.
    const double lower = r.from_C + 273.15, upper = r.to_C + 273.15;
    const int n = 7919;  // a prime, so few of its points are the fit's own 4001
    // The dictionary's enthalpy is checked only as a difference from the range's lower end, so the
    // engine's h there is the reference.
    const EngineState first = engine(lower, r.p_Pa);
    double worstH = 0;
    for (int i = 0; i < n; ++i) {
        // The last point is set to upper exactly, so rounding in the step cannot leave the range's
        // end unchecked.
        const double T = i == n - 1 ? upper : lower + (upper - lower) * i / (n - 1);
        const EngineState e = engine(T, r.p_Pa);
        const std::array<double, 4> exact = {e.rho, e.cp, e.mu, e.kappa};
        for (std::size_t k = 0; k < 4; ++k) {
            // The quotient is formed in long double and only then rounded to double.
            const auto exactly = static_cast<double>(horner(c[k], T) / exact[k] - 1);
            const double asSolver = powerSum(c[k], T) / exact[k] - 1;
            worst[k] = std::max({worst[k], std::fabs(exactly), std::fabs(asSolver)});
        }
        // h(T) - h(lower) is the integral of the cp polynomial.
        long double integral = 0;
        // c[1] is CpCoeffs, the second name in lists. Each term c_k/(k+1)·(T^(k+1) − lower^(k+1))
        // is formed in long double.
        for (std::size_t k = 0; k < 8; ++k) {
            integral += c[1][k] / (k + 1) * (std::pow(static_cast<long double>(T), k + 1) - std::pow(static_cast<long double>(lower), k + 1));
        }
        // The enthalpy's error is absolute, in J/kg, not relative like the other four.
        worstH = std::max(worstH, static_cast<double>(std::fabs(integral - (e.h - first.h))));
    }
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_GE(stated(d, names[k]), worst[k]) << names[k];
        // A measured worst of exactly zero would mean nothing was compared, so it counts as a
        // failure too.
        EXPECT_GT(worst[k], 0) << names[k];
        std::printf("%s %s %g-%g degC: %s stated %.2g, measured %.3g\n", r.phase, r.pressure, r.from_C, r.to_C,
                    names[k].c_str(), stated(d, names[k]), worst[k]);
    }
    std::smatch m;
    // The enthalpy's stated error carries its unit, J/kg, and so needs its own pattern.
    ASSERT_TRUE(std::regex_search(d, m, std::regex(R"(//   h\s+([0-9.eE+-]+) J/kg)")));
    EXPECT_GE(std::stod(m[1].str()), worstH);
    std::printf("%s %s %g-%g degC: h stated %s J/kg, measured %.3g J/kg\n", r.phase, r.pressure, r.from_C, r.to_C,
                m[1].str().c_str(), worstH);
}

// Each range stays on one side of the saturation line at its pressure.
INSTANTIATE_TEST_SUITE_P(Ranges, StatedError,
                         testing::Values(Range{"liquid", "1bar", 1e5, 0, 45}, Range{"liquid", "10bar", 1e6, 20, 120},
                                         Range{"vapour", "1bar", 1e5, 60, 200}));

// Fewer coefficients are padded with zeros to the eight the solver reads.
TEST(OpenFoamDictionary, PadsFewerCoefficientsWithZeros) {
    // With three coefficients only c0 to c2 are fitted, so c2 must be nonzero and c3 to c7 zero.
    const Outcome r = run({"openfoam", "--phase", "liquid", "--pressure", "1bar", "--from", "15C", "--to", "45C",
                       "--coefficients", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* list : {"rhoCoeffs", "CpCoeffs", "muCoeffs", "kappaCoeffs"}) {
        const auto c = coefficients(r.out, list);
        EXPECT_NE(c[2], 0) << list;
        for (std::size_t k = 3; k < 8; ++k) {
            EXPECT_EQ(c[k], 0) << list << " " << k;
        }
    }
    // The model keywords are matched with their exact column padding.
    EXPECT_NE(r.out.find("transport       polynomial;"), std::string::npos);
    EXPECT_NE(r.out.find("thermo          hPolynomial;"), std::string::npos);
    EXPECT_NE(r.out.find("equationOfState icoPolynomial;"), std::string::npos);
}

// what labels a failure, code is the expected exit code, and says is a piece of text the refusal
// must contain.
struct RefusalCase {
    const char* what;
    std::vector<std::string> arguments;
    int code;
    const char* says;
};

// Each refusal names its reason and leaves no file behind.
TEST(OpenFoamDictionary, RefusesWithTheReasonAndWritesNothing) {
    // Exit code 2 is expected for a refusal of the input, and 3 for an error the fit cannot reach.
    const std::vector<RefusalCase> cases = {
        {"across the saturation line", {"--pressure", "1bar", "--from", "20C", "--to", "60C"}, 2,
         "crosses the saturation line"},
        {"a vapour range in the liquid", {"--phase", "vapour", "--pressure", "1bar", "--from", "15C", "--to", "45C"}, 2,
         "the fluid is liquid, not vapour"},
        {"below the valid range", {"--pressure", "1bar", "--from", "-120C", "--to", "0C"}, 2,
         "leaves the engine's valid range"},
        {"above the published range", {"--pressure", "50bar", "--from", "200C", "--to", "300C"}, 2,
         "leaves the engine's valid range"},
        {"nine coefficients", {"--pressure", "1bar", "--from", "15C", "--to", "45C", "--coefficients", "9"}, 2,
         "take 1 to 8"},
        {"a pressure in Pa written as bar", {"--pressure", "100000bar", "--from", "15C", "--to", "45C"}, 2,
         "the wrong unit? Perhaps 100000Pa"},
        {"a pressure in bar without its unit", {"--pressure", "1", "--from", "15C", "--to", "45C"}, 2,
         "looks like a pressure in bar or MPa"},
        {"a temperature without its unit", {"--pressure", "1bar", "--from", "15", "--to", "45C"}, 2,
         "with its unit, C or K"},
        {"an error out of reach", {"--pressure", "1bar", "--from", "15C", "--to", "45C", "--coefficients", "3",
                                   "--max-error", "1e-5"}, 3,
         "3 coefficients cannot reach the relative error 1e-05 over this range"},
    };
    for (const RefusalCase& c : cases) {
        const fs::path file = scratch("refused");
        // One file name is reused for every case, so it is removed first; a file left by an
        // earlier case would otherwise fail the exists check.
        fs::remove(file);
        std::vector<std::string> arguments = {"openfoam", "--output", file.string()};
        // "--phase liquid" is added only when the case names no phase, so the vapour case is not
        // given two.
        if (std::find(c.arguments.begin(), c.arguments.end(), "--phase") == c.arguments.end()) {
            arguments.insert(arguments.end(), {"--phase", "liquid"});
        }
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome r = run(arguments);
        EXPECT_EQ(r.code, c.code) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
        // Every refusal, whatever its exit code, must also say that nothing was written.
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what;
    }
}

// With the error in reach of more coefficients, the refusal says how many.
TEST(OpenFoamDictionary, SaysHowManyCoefficientsReachTheError) {
    const Outcome r = run({"openfoam", "--phase", "liquid", "--pressure", "1bar", "--from", "15C", "--to", "45C",
                       "--coefficients", "3", "--max-error", "1e-5"});
    std::smatch m;
    // Takes the single digit from "N coefficients reach it" and reruns with that count: the
    // suggested number must succeed.
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex(R"((\d) coefficients reach it)"))) << r.err;
    const Outcome enough = run({"openfoam", "--phase", "liquid", "--pressure", "1bar", "--from", "15C", "--to", "45C",
                            "--coefficients", m[1].str(), "--max-error", "1e-5"});
    EXPECT_EQ(enough.code, 0) << enough.err;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text, std::vector<std::string>& comments) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 tests whether the line starts with '#'; such header lines are kept
        // for statedInHeader.
        if (line.rfind('#', 0) == 0) {
            comments.push_back(line);
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream fields(line);
        // Cells are split at every comma, with no quoting.
        for (std::string cell; std::getline(fields, cell, ',');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

double statedInHeader(const std::vector<std::string>& comments, const std::string& column) {
    for (const std::string& c : comments) {
        std::smatch m;
        // The first header line holding the column name, a space, then a number gives that
        // column's stated error.
        if (std::regex_search(c, m, std::regex(column + R"( ([0-9.eE+-]+))"))) {
            return std::stod(m[1].str());
        }
    }
    // A non-fatal failure; the 0 returned makes the comparisons that follow fail unless the
    // measured error is also zero.
    ADD_FAILURE() << "no stated error for " << column;
    return 0;
}

// Across the boiling point at 1 bar: the saturated liquid and vapour rows at
// one temperature, no interval between them, and the midpoint errors the
// header states hold against the engine at every midpoint.
TEST(PropertyTables, TemperatureTableKeepsTheSaturationLineAndItsStatedErrors) {
    // Thirteen temperatures from 20 to 80 C at 1 bar, a range that contains the boiling point.
    const Outcome r = run({"table", "--pressure", "1bar", "--from", "20C", "--to", "80C", "--count", "13"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> comments;
    const auto rows = csvRows(r.out, comments);
    ASSERT_EQ(rows[0][0], "T_K");
    // The header row, the 13 requested rows, and the saturated liquid and saturated vapour rows.
    ASSERT_EQ(rows.size(), 1U + 13 + 2);
    std::size_t saturated = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Column 2 holds the row's phase label.
        if (rows[i][2] == "saturated liquid") {
            saturated = i;
        }
    }
    ASSERT_GT(saturated, 0U);
    EXPECT_EQ(rows[saturated + 1][2], "saturated vapour");
    EXPECT_EQ(rows[saturated][0], rows[saturated + 1][0]);
    std::array<double, KORVA_PROPERTY_COUNT> liquid{}, vapour{};
    // The engine's own saturation state at this pressure; its temperature must match the table's
    // row to within 1e-6 K.
    korva_saturation("P", 1, 100, 7, liquid.data(), vapour.data(), nullptr, nullptr, liquid.size());
    EXPECT_NEAR(std::stod(rows[saturated][0]), liquid[KORVA_PROPERTY_T], 1e-6);
    const std::array<std::string, 4> columns = {"rho_kg_m3", "cp_J_kgK", "mu_Pa_s", "kappa_W_mK"};
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        // Only neighbouring rows with the same label form an interval, so the step from liquid to
        // vapour is never interpolated.
        if (rows[i][2] != rows[i + 1][2]) {
            continue;
        }
        const double Tmid = 0.5 * (std::stod(rows[i][0]) + std::stod(rows[i + 1][0]));
        const EngineState e = engine(Tmid, 1e5);
        const std::array<double, 4> exact = {e.rho, e.cp, e.mu, e.kappa};
        for (std::size_t k = 0; k < 4; ++k) {
            // The linear interpolant at a midpoint is the mean of the two ends; columns 3 to 6 are
            // rho, cp, mu and kappa, in the order of columns.
            const double linear = 0.5 * (std::stod(rows[i][3 + k]) + std::stod(rows[i + 1][3 + k]));
            EXPECT_LE(std::fabs(linear / exact[k] - 1), statedInHeader(comments, columns[k])) << columns[k] << " at " << Tmid;
        }
    }
}

// A (T, p) grid over the saturation line: a cell is marked two-phase exactly
// where its corners' phases differ (or the line passes between them), and
// the stated bilinear error holds at the single-phase cells' centres.
TEST(PropertyTables, GridMarksTheCellsTheSaturationLineCrosses) {
    // Five pressures from 1 to 5 bar times eleven temperatures from 20 to 120 C give 55 nodes.
    const Outcome r = run({"grid", "--pressure", "1bar", "--to-pressure", "5bar", "--pressure-count", "5", "--from", "20C",
                       "--to", "120C", "--count", "11"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> comments;
    const auto rows = csvRows(r.out, comments);
    ASSERT_EQ(rows.size(), 1U + 55);
    // Temperature varies fastest within each pressure's block of 11 rows: node(3, 2) is row 1 + 22
    // + 3 = 26.
    auto node = [&](std::size_t i, std::size_t j) { return rows[1 + j * 11 + i]; };
    int twoPhase = 0;
    // Four pressure intervals times ten temperature intervals give 40 cells.
    for (std::size_t j = 0; j < 4; ++j) {
        for (std::size_t i = 0; i < 10; ++i) {
            const auto a = node(i, j), b = node(i + 1, j), c = node(i, j + 1), d = node(i + 1, j + 1);
            // A cell is mixed when any corner's phase label differs from that of its lower-left
            // corner a.
            const bool mixed = a[2] != b[2] || a[2] != c[2] || a[2] != d[2];
            if (mixed) {
                // The cell's mark is the last column of its lower-left corner's row.
                EXPECT_EQ(a.back(), "two-phase") << i << "," << j;
                ++twoPhase;
                continue;
            }
            if (a.back() == "two-phase") {
                ++twoPhase;
                continue;  // the line passes between corners of one phase: marked too
            }
            EXPECT_EQ(a.back(), "single-phase");
            // The centre's temperature is the mean of columns 0 of a and b, and its pressure is
            // the mean of columns 1 of a and c, in Pa.
            const EngineState e = engine(0.5 * (std::stod(a[0]) + std::stod(b[0])), 0.5 * (std::stod(a[1]) + std::stod(c[1])));
            // The bilinear value at the centre is the mean of the four corners; only density is
            // checked.
            const double bilinear = 0.25 * (std::stod(a[3]) + std::stod(b[3]) + std::stod(c[3]) + std::stod(d[3]));
            EXPECT_LE(std::fabs(bilinear / e.rho - 1), statedInHeader(comments, "rho_kg_m3"));
        }
    }
    EXPECT_GE(twoPhase, 4);  // the line crosses every pressure row of this grid
}

// The chtMultiRegionFoam fluid region: the dictionary and what the solver
// reads beside it, g where it reads it (the run: openfoam_run.sh).
TEST(OpenFoamDictionary, WritesAFluidRegionForChtMultiRegionFoam) {
    const fs::path caseDir = scratch("cht");
    // Removing the case first keeps files from an earlier run from passing the exists checks.
    fs::remove_all(caseDir);
    const Outcome r = run({"openfoam", "--phase", "liquid", "--pressure", "1bar", "--from", "15C", "--to", "45C",
                           "--cht-case", caseDir.string(), "--region", "coolant"});
    ASSERT_EQ(r.code, 0) << r.err;
    // With --cht-case the files go into the case, so nothing is written to out.
    EXPECT_TRUE(r.out.empty());
    for (const char* file : {"coolant/thermophysicalProperties", "coolant/turbulenceProperties",
                             "coolant/radiationProperties", "g"}) {
        // The region's files sit under constant/coolant, and g sits directly under constant.
        EXPECT_TRUE(fs::exists(caseDir / "constant" / file)) << file;
    }
}

}  // namespace
