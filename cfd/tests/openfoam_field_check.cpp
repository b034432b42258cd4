// Holds the fields an OpenFOAM run wrote against the engine: the solver's own
// rho, thermo:mu, thermo:alpha, h and T in the case's time folder, the engine
// called through korva.h at each cell's temperature and the pressure the
// case's thermophysicalProperties was written for, the tolerance the errors
// that file states.
//
//   openfoam_field_check DICTIONARY FIELDS
//
// (DICTIONARY the case's constant/thermophysicalProperties, FIELDS the time
// folder the solver wrote, or a region's folder in it.)
//
// rho and mu at the cell's T against the engine's, within their stated
// errors; cp as the solver's h against T (the slope between two cells at
// least 5 K apart against the engine's enthalpy difference over the same two
// temperatures), within the stated cp error and the solver's own
// temperature-from-enthalpy tolerance; kappa as thermo:alpha times the
// engine's cp, within the stated kappa and cp errors together. Exit 0 when
// every check holds, 1 when one fails, 2 when the case cannot be read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "korva.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "openfoam_field_check: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A volScalarField's internal values, as the solver wrote them (ASCII).
std::vector<double> field(const std::string& path) {
    const std::string text = readText(path);
    static const std::regex list(R"(internalField\s+nonuniform\s+List<scalar>\s*(\d+)\s*\(([^)]*)\))");
    std::smatch m;
    if (!std::regex_search(text, m, list)) {
        std::fprintf(stderr, "openfoam_field_check: %s holds no nonuniform internal field\n", path.c_str());
        std::exit(2);
    }
    std::vector<double> values;
    std::istringstream numbers(m[2].str());
    for (double x = 0; numbers >> x;) {
        values.push_back(x);
    }
    if (values.size() != std::stoul(m[1].str())) {
        std::fprintf(stderr, "openfoam_field_check: %s: %zu values, %s announced\n", path.c_str(), values.size(),
                     m[1].str().c_str());
        std::exit(2);
    }
    return values;
}

struct Engine {
    double rho, cp, mu, kappa, h;
};

Engine engineAt(double T_K, double p_kPa) {
    std::array<double, KORVA_PROPERTY_COUNT> v{};
    const int outcome = korva_state(KORVA_PAIR_TP, T_K, p_kPa, 7, v.data(), nullptr, v.size());
    if (outcome != KORVA_OK) {
        std::fprintf(stderr, "openfoam_field_check: the engine has no state at %.15g K, %.15g kPa: %s\n", T_K, p_kPa,
                     korva_outcome_text(outcome));
        std::exit(2);
    }
    return {v[KORVA_PROPERTY_D], v[KORVA_PROPERTY_Cp] * 1000, v[KORVA_PROPERTY_Mu], v[KORVA_PROPERTY_Lambda],
            v[KORVA_PROPERTY_H] * 1000};
}

bool failed = false;

void report(const char* what, double deviation, double tolerance, const char* how) {
    const bool ok = deviation <= tolerance;
    failed = failed || !ok;
    std::printf("%-6s %-4s worst relative deviation %.3g, allowed %.3g (%s)\n", what, ok ? "ok" : "FAIL", deviation, tolerance,
                how);
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3) {
        std::fprintf(stderr, "usage: openfoam_field_check DICTIONARY FIELDS\n");
        return 2;
    }
    const std::string dictionary = readText(argv[1]);
    const std::string time = std::string(argv[2]) + "/";
    std::smatch m;
    if (!std::regex_search(dictionary, m, std::regex(R"(// KORVA-583, \w+ at ([0-9.eE+-]+) Pa)"))) {
        std::fprintf(stderr, "openfoam_field_check: the dictionary names no pressure\n");
        return 2;
    }
    const double p_kPa = std::stod(m[1].str()) / 1000;
    std::map<std::string, double> stated;
    const std::regex line(R"(//   (rho|Cp|mu|kappa)\s+([0-9.eE+-]+))");
    for (auto it = std::sregex_iterator(dictionary.begin(), dictionary.end(), line); it != std::sregex_iterator(); ++it) {
        stated[(*it)[1].str()] = std::stod((*it)[2].str());
    }
    if (stated.size() != 4) {
        std::fprintf(stderr, "openfoam_field_check: the dictionary states %zu of the four errors\n", stated.size());
        return 2;
    }
    const std::vector<double> T = field(time + "T"), h = field(time + "h"), rho = field(time + "rho"),
                              mu = field(time + "thermo:mu"), alpha = field(time + "thermo:alpha");
    const std::size_t n = T.size();
    if (n < 20 || h.size() != n || rho.size() != n || mu.size() != n || alpha.size() != n) {
        std::fprintf(stderr, "openfoam_field_check: the fields have %zu cells or differ in length\n", n);
        return 2;
    }
    const auto [Tlow, Thigh] = std::minmax_element(T.begin(), T.end());
    if (*Thigh - *Tlow < 10) {
        std::fprintf(stderr, "openfoam_field_check: the cells span only %.3g K; a check needs 10 K or more\n",
                     *Thigh - *Tlow);
        return 2;
    }
    std::vector<Engine> engine;
    engine.reserve(n);
    for (const double t : T) {
        engine.push_back(engineAt(t, p_kPa));
    }
    std::printf("%zu cells from %.6g K to %.6g K at %.9g kPa\n", n, *Tlow, *Thigh, p_kPa);

    double worstRho = 0, worstMu = 0, worstKappa = 0;
    for (std::size_t i = 0; i < n; ++i) {
        worstRho = std::max(worstRho, std::fabs(rho[i] / engine[i].rho - 1));
        worstMu = std::max(worstMu, std::fabs(mu[i] / engine[i].mu - 1));
        worstKappa = std::max(worstKappa, std::fabs(alpha[i] * engine[i].cp / engine[i].kappa - 1));
    }
    report("rho", worstRho, stated["rho"], "rho at the cell's T");
    report("mu", worstMu, stated["mu"], "thermo:mu at the cell's T");

    // The solver finds T from h by Newton steps until one is below 1e-4 T; the
    // T it keeps is then off by at most (max|cp'| / (2 min cp)) step^2.
    double cpMin = INFINITY, slopeMax = 0;
    for (int k = 0; k <= 20; ++k) {
        const double t0 = *Tlow + (*Thigh - *Tlow) * k / 21, t1 = *Tlow + (*Thigh - *Tlow) * (k + 1) / 21;
        const Engine a = engineAt(t0, p_kPa), b = engineAt(t1, p_kPa);
        cpMin = std::min({cpMin, a.cp, b.cp});
        slopeMax = std::max(slopeMax, std::fabs(b.cp - a.cp) / (t1 - t0));
    }
    const double step = 1e-4 * *Thigh;
    const double temperatureTolerance = 2 * slopeMax / (2 * cpMin) * step * step;  // twice the bound, for cp' between samples
    double worstCp = 0, worstCpOverAllowed = 0, allowedAtWorst = stated["Cp"];
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const double dT = T[j] - T[i];
            if (dT < 5) {
                continue;
            }
            ++pairs;
            const double solver = (h[j] - h[i]) / dT;
            const double exact = (engine[j].h - engine[i].h) / dT;
            const double deviation = std::fabs(solver / exact - 1);
            const double allowed = stated["Cp"] + 2 * temperatureTolerance / dT;
            if (deviation / allowed > worstCpOverAllowed) {
                worstCpOverAllowed = deviation / allowed;
                worstCp = deviation;
                allowedAtWorst = allowed;
            }
        }
    }
    char how[160];
    std::snprintf(how, sizeof how, "the slope of h against T over %zu pairs of cells; the solver's T within %.2g K", pairs,
                  temperatureTolerance);
    const double cpTolerance = allowedAtWorst;
    report("Cp", worstCp, cpTolerance, how);
    // Our h is the solver's h + Hf, as the dictionary says.
    if (!std::regex_search(dictionary, m, std::regex(R"(\bHf\s+([0-9.eE+-]+);)"))) {
        std::fprintf(stderr, "openfoam_field_check: the dictionary has no Hf\n");
        return 2;
    }
    const double Hf = std::stod(m[1].str());
    std::smatch hLine;
    if (!std::regex_search(dictionary, hLine, std::regex(R"(//   h\s+([0-9.eE+-]+) J/kg)"))) {
        std::fprintf(stderr, "openfoam_field_check: the dictionary states no enthalpy error\n");
        return 2;
    }
    double worstH = 0, cpMax = 0;
    for (std::size_t i = 0; i < n; ++i) {
        worstH = std::max(worstH, std::fabs(h[i] + Hf - engine[i].h));
        cpMax = std::max(cpMax, engine[i].cp);
    }
    std::printf("%-6s %-4s worst deviation %.3g J/kg, allowed %.3g J/kg (h + Hf against our h; the solver's T within "
                "%.2g K)\n",
                "h", worstH <= std::stod(hLine[1].str()) + cpMax * temperatureTolerance ? "ok" : "FAIL", worstH,
                std::stod(hLine[1].str()) + cpMax * temperatureTolerance, temperatureTolerance);
    failed = failed || worstH > std::stod(hLine[1].str()) + cpMax * temperatureTolerance;
    report("kappa", worstKappa, stated["kappa"] + stated["Cp"] + stated["kappa"] * stated["Cp"],
           "thermo:alpha times the engine's cp; kappa's and cp's errors together");
    return failed ? 1 : 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "openfoam_field_check: %s\n", error.what());
    return 2;
}
