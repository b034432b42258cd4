/*
 * Writes engine property tables as CSV text, either along one isobar or on a temperature-pressure
 * grid, and measures how well interpolation between rows reproduces the engine. Both build an
 * evenly spaced temperature list and call engineAt at every node, refusing on the first unusable
 * point. They then call the engine again at each interval's or cell's midpoint to find the worst
 * linear or bilinear error per column. The columns array drives each row, the header and the error
 * line together, and h must stay last because the error code treats the last column as enthalpy.
 */
#include "cfd/property_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cfd/engine_isobar.h"
#include "cfd/openfoam_files.h"
#include "korva.h"

namespace korva::cfd {

namespace {

using Getter = double EnginePoint::*;
struct Column {
    const char* name;
    Getter get;
};
// Each entry pairs a CSV column name with a pointer to an EnginePoint member, read as point.*get.
constexpr std::array<Column, 5> columns = {Column{"rho_kg_m3", &EnginePoint::rho}, Column{"cp_J_kgK", &EnginePoint::cp},
                                           Column{"mu_Pa_s", &EnginePoint::mu}, Column{"kappa_W_mK", &EnginePoint::kappa},
                                           Column{"h_J_kg", &EnginePoint::h}};

std::string number(const char* pattern, double x) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, x);
    return text;
}

std::string row(const EnginePoint& point, double p_Pa, const char* phase) {
    std::string text = number("%.10g", point.T) + "," + number("%.10g", p_Pa) + "," + phase;
    for (const Column& c : columns) {
        text += "," + number("%.10g", point.*c.get);
    }
    return text;
}

// Each column's worst error goes through statedError, so the printed value carries its margin,
// rounded up to two significant digits.
std::string errorLines(const std::array<double, columns.size()>& worst, const char* how) {
    std::string text = std::string("# largest relative error of ") + how + " against the engine:";
    for (std::size_t k = 0; k < columns.size(); ++k) {
        text += std::string(" ") + columns[k].name + " " + number("%.2g", statedError(worst[k])) + (k + 1 < columns.size() ? ";" : "\n");
    }
    return text;
}

std::string header() {
    std::string text = "T_K,p_Pa,phase";
    for (const Column& c : columns) {
        text += std::string(",") + c.name;
    }
    return text;
}

std::variant<std::vector<double>, Refusal> temperatures(const TableRequest& r) {
    // A NaN bound is refused too, since lower < upper is then false.
    if (!(r.lower_K < r.upper_K) || r.count < 2 || r.count > 100000) {
        return Refusal{"a table needs a range whose first temperature is below the second and 2 to 100000 temperatures"};
    }
    std::vector<double> T(static_cast<std::size_t>(r.count));
    for (int i = 0; i < r.count; ++i) {
        // The last temperature is upper_K itself, so rounding cannot move the table's end; 300 to
        // 400 K with count 5 gives 300, 325, 350, 375, 400.
        T[static_cast<std::size_t>(i)] = i == r.count - 1 ? r.upper_K : r.lower_K + (r.upper_K - r.lower_K) * i / (r.count - 1);
    }
    return T;
}

std::string unusable(const EnginePoint& point, double p_Pa) {
    return number("the engine has no number at %.6g K", point.T) + number(" and %.6g Pa: ", p_Pa) + point.reason;
}

constexpr const char* referenceNote =
    "; h on the engine's reference (200 kJ/kg for the saturated liquid at 0 degC)\n";

// Measured relative to the engine's value: 101 against 100 gives 0.01.
double relative(double interpolated, double exact) { return std::fabs(interpolated / exact - 1); }

// The relative error of the enthalpy is taken against its change over the
// interval, which is what a solver interpolating it feels.
double enthalpyError(double interpolated, double exact, double a, double b) {
    // An error of 5 J/kg where h rises 5000 J/kg gives 0.001; the 1e-300 floor avoids dividing by
    // zero when h does not change.
    return std::fabs(interpolated - exact) / std::max(std::fabs(b - a), 1e-300);
}

}  // namespace

std::variant<std::string, Refusal> temperatureTable(const TableRequest& r, const std::string& command) {
    auto grid = temperatures(r);
    if (auto* refusal = std::get_if<Refusal>(&grid)) {
        return *refusal;
    }
    const double Tsat = saturationTemperature(r.p_Pa);
    struct Row {
        EnginePoint point;
        const char* phase;
    };
    std::vector<Row> rows;
    for (const double T : std::get<std::vector<double>>(grid)) {
        // The saturated pair at Tsat goes in between the grid rows that straddle the boiling
        // point. Afterwards rows.back() is the vapour at Tsat, which is not below Tsat, so the
        // pair is added only once.
        if (std::isfinite(Tsat) && !rows.empty() && rows.back().point.T < Tsat && T > Tsat) {
            const SaturatedPhases sat = saturatedAt(r.p_Pa);
            rows.push_back({sat.liquid, "saturated liquid"});
            rows.push_back({sat.vapour, "saturated vapour"});
        }
        const EnginePoint point = engineAt(T, r.p_Pa);
        if (!point.usable) {
            return Refusal{unusable(point, r.p_Pa)};
        }
        rows.push_back({point, korva_phase_text(point.phase)});
    }
    std::array<double, columns.size()> worst{};
    bool crossed = false;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const EnginePoint& a = rows[i].point;
        const EnginePoint& b = rows[i + 1].point;
        if (a.phase != b.phase) {
            crossed = true;  // the two saturated rows: not an interval
            continue;
        }
        // One more engine call per interval; the mean of the two ends is what linear interpolation
        // gives at this midpoint.
        const EnginePoint mid = engineAt(0.5 * (a.T + b.T), r.p_Pa);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const double linear = 0.5 * (a.*columns[k].get + b.*columns[k].get);
            // k + 1 == columns.size() selects h, so the enthalpy column must remain last in
            // columns.
            const double e = k + 1 == columns.size() ? enthalpyError(linear, mid.*columns[k].get, a.h, b.h)
                                                     : relative(linear, mid.*columns[k].get);
            worst[k] = std::max(worst[k], e);
        }
    }
    std::string t = "# KORVA-583 properties against temperature at " + number("%.9g", r.p_Pa) + " Pa, SI units" +
                    referenceNote;
    t += "# " + command + "\n";
    t += errorLines(worst, "linear interpolation at each interval's midpoint (h: against its change over the interval)");
    if (crossed) {
        t += "# the fluid boils at " + number("%.8g", Tsat) +
             " K at this pressure: the saturated liquid and saturated vapour rows share that temperature;"
             " never interpolate between them (split the table there)\n";
    }
    t += header() + "\n";
    for (const Row& x : rows) {
        t += row(x.point, r.p_Pa, x.phase) + "\n";
    }
    return t;
}

std::variant<std::string, Refusal> gridTable(const TableRequest& r, const std::string& command) {
    auto grid = temperatures(r);
    if (auto* refusal = std::get_if<Refusal>(&grid)) {
        return *refusal;
    }
    // The pressures run from p_Pa to pHigh_Pa, built like the temperatures with the last one
    // exact.
    if (!(r.p_Pa < r.pHigh_Pa) || r.pCount < 2 || r.pCount > 10000) {
        return Refusal{"a grid needs a pressure range whose first pressure is below the second and 2 to 10000 pressures"};
    }
    const std::vector<double>& T = std::get<std::vector<double>>(grid);
    std::vector<double> p(static_cast<std::size_t>(r.pCount));
    for (int j = 0; j < r.pCount; ++j) {
        p[static_cast<std::size_t>(j)] = j == r.pCount - 1 ? r.pHigh_Pa : r.p_Pa + (r.pHigh_Pa - r.p_Pa) * j / (r.pCount - 1);
    }
    const std::size_t nT = T.size(), nP = p.size();
    // Nodes are stored by pressure, then temperature, at index j * nT + i, the same order the rows
    // are written in.
    std::vector<EnginePoint> nodes(nT * nP);
    for (std::size_t j = 0; j < nP; ++j) {
        for (std::size_t i = 0; i < nT; ++i) {
            nodes[j * nT + i] = engineAt(T[i], p[j]);
            if (!nodes[j * nT + i].usable) {
                return Refusal{unusable(nodes[j * nT + i], p[j])};
            }
        }
    }
    std::array<double, columns.size()> worst{};
    // One flag per cell, at j * (nT - 1) + i, keyed by the cell's lowest-T, lowest-p corner.
    std::vector<char> crossing((nT - 1) * (nP - 1), 0);
    std::size_t crossed = 0;
    for (std::size_t j = 0; j + 1 < nP; ++j) {
        for (std::size_t i = 0; i + 1 < nT; ++i) {
            const EnginePoint* corner[4] = {&nodes[j * nT + i], &nodes[j * nT + i + 1], &nodes[(j + 1) * nT + i],
                                            &nodes[(j + 1) * nT + i + 1]};
            const double pmid = 0.5 * (p[j] + p[j + 1]);
            const double Tsat = saturationTemperature(pmid);
            // A cell is two-phase if its corners disagree on phase, or if the saturation
            // temperature at its middle pressure lies strictly between its two temperatures. Such
            // cells are counted and left out of the error.
            const bool mixed = std::any_of(corner, corner + 4, [&](const EnginePoint* c) { return c->phase != corner[0]->phase; }) ||
                               (std::isfinite(Tsat) && Tsat > T[i] && Tsat < T[i + 1]);
            if (mixed) {
                crossing[j * (nT - 1) + i] = 1;
                ++crossed;
                continue;
            }
            const EnginePoint mid = engineAt(0.5 * (T[i] + T[i + 1]), pmid);
            for (std::size_t k = 0; k < columns.size(); ++k) {
                double bilinear = 0;
                for (const EnginePoint* c : corner) {
                    bilinear += 0.25 * (c->*columns[k].get);
                }
                // For h, the change across the cell is taken from the lowest corner to the
                // highest-T, highest-p corner.
                const double e = k + 1 == columns.size()
                                     ? enthalpyError(bilinear, mid.h, corner[0]->h, corner[3]->h)
                                     : relative(bilinear, mid.*columns[k].get);
                worst[k] = std::max(worst[k], e);
            }
        }
    }
    std::string t = "# KORVA-583 properties on a (T, p) grid, SI units: " + std::to_string(nT) + " temperatures by " +
                    std::to_string(nP) + " pressures, rows by pressure then temperature" + referenceNote;
    t += "# " + command + "\n";
    t += errorLines(worst, "bilinear interpolation at the centres of the single-phase cells (h: against its change across the cell)");
    t += "# cell: the cell whose lowest-T, lowest-p corner is this row: single-phase, or two-phase where the saturation line"
         " passes through it (" + std::to_string(crossed) + " cells): never interpolate in those\n";
    t += header() + ",cell\n";
    for (std::size_t j = 0; j < nP; ++j) {
        for (std::size_t i = 0; i < nT; ++i) {
            // The last temperature and the last pressure start no cell, so their cell field is
            // left empty.
            const char* cell = (i + 1 < nT && j + 1 < nP) ? (crossing[j * (nT - 1) + i] != 0 ? "two-phase" : "single-phase") : "";
            t += row(nodes[j * nT + i], p[j], korva_phase_text(nodes[j * nT + i].phase)) + "," + cell + "\n";
        }
    }
    return t;
}

}  // namespace korva::cfd
