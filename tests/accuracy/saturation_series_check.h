#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "states/critical_point.h"
#include "states/range.h"
#include "states/saturation_line.h"
#include "states/saturation_series.h"
#include "tests/accuracy/precise_saturation_series.h"

namespace korva {

// The shipped series (states/saturation_line.h) against the precise
// equilibrium at the same double input, in ulps of the precise value rounded
// to a double, at ten times as many points as a piece has nodes.

inline constexpr double seriesUlpBound = 2.0;
inline constexpr int checkPointsPerPiece = 10 * saturationTerms;

inline double ulpsBetween(double shipped, const Fine& precise) {
    const double rounded = std::fabs(precise.toDouble());
    const double ulp = std::nextafter(rounded, INFINITY) - rounded;
    return std::fabs((Fine(shipped) - precise).toDouble()) / ulp;
}

// The largest error of each quantity, and where.
struct SeriesErrors {
    static constexpr std::size_t count = lineQuantities + 1;  // and T of p
    std::array<double, count> ulps{};
    std::array<double, count> at{};  // the input: T in K, or p in kPa

    static const char* name(std::size_t q) {
        return q < lineQuantities ? lineQuantityNames[q] : "temperatureOfP";
    }
    void note(std::size_t q, double error, double input) {
        if (!(error <= ulps[q])) {
            ulps[q] = std::isnan(error) ? INFINITY : error;
            at[q] = input;
        }
    }
    void merge(const SeriesErrors& other) {
        for (std::size_t q = 0; q < count; ++q) {
            note(q, other.ulps[q], other.at[q]);
        }
    }
    [[nodiscard]] double largest() const { return *std::max_element(ulps.begin(), ulps.end()); }
    void print(std::FILE* out) const {
        for (std::size_t q = 0; q < count; ++q) {
            std::fprintf(out, "%-16s %.3f ulp at %.17g\n", name(q), ulps[q], at[q]);
        }
    }
};

// x across a piece, away from its nodes.
inline Fine checkPoint(int i) {
    return Fine(-1.0) + Fine(2 * i + 1) / Fine(checkPointsPerPiece);
}

inline void noteLineAt(const PreciseCriticalPoint<Fine>& critical, double T, SeriesErrors& errors) {
    const auto eq = equilibriumAtDepth(critical, critical.T - Fine(T));
    if (!eq) {
        errors.note(0, INFINITY, T);
        return;
    }
    const SaturationPoint shipped = saturationPointOfT(T);
    const std::array<double, lineQuantities> values = {
        shipped.p, shipped.rhoL, shipped.rhoV, shipped.hL, shipped.hV, shipped.sL, shipped.sV};
    const LineValues<lineQuantities> precise = lineValuesOf(*eq);
    for (std::size_t q = 0; q < lineQuantities; ++q) {
        errors.note(q, ulpsBetween(values[q], precise[q]), T);
    }
}

// Every stride-th check point of piece j of span k of the series of T.
inline SeriesErrors errorsOfUPiece(const PreciseCriticalPoint<Fine>& critical, int k, int j,
                                   int stride = 1) {
    SeriesErrors errors;
    const PiecePlace place{k, SaturationSeries::uDepth[k], j};
    for (int i = 0; i < checkPointsPerPiece; i += stride) {
        const Fine u = variableAt(place, checkPoint(i));
        const double T = (critical.T - u * u).toDouble();
        if (T >= EngineRange::Tmin_K) {
            noteLineAt(critical, T, errors);
        }
    }
    return errors;
}

inline SeriesErrors errorsOfUSpan(const PreciseCriticalPoint<Fine>& critical, int k) {
    SeriesErrors errors;
    for (int j = 0; j < (1 << SaturationSeries::uDepth[k]); ++j) {
        errors.merge(errorsOfUPiece(critical, k, j));
    }
    return errors;
}

// Closer to Tc than the check points reach: 1e-6 K down to the last doubles
// below it.
inline SeriesErrors errorsCloseToCriticalPoint(const PreciseCriticalPoint<Fine>& critical) {
    SeriesErrors errors;
    double d = 1e-6;
    for (int i = 0; i < 13; ++i, d /= 3.0) {
        noteLineAt(critical, EquationCriticalPoint::T_K - d, errors);
    }
    double T = EquationCriticalPoint::T_K;
    for (int i = 0; i < 4; ++i) {
        T = std::nextafter(T, 0.0);
        noteLineAt(critical, T, errors);
    }
    return errors;
}

inline SeriesErrors errorsOfZPiece(const PreciseCriticalPoint<Fine>& critical, int k, int j,
                                   int stride = 1) {
    SeriesErrors errors;
    const PiecePlace place{k, SaturationSeries::zDepth[k], j};
    const double lowest = toDouble(phaseEquilibriumAtT(Precise(EngineRange::Tmin_K))->vapour.p);
    for (int i = 0; i < checkPointsPerPiece; i += stride) {
        const Fine z = variableAt(place, checkPoint(i));
        const double p = exp(Fine(SaturationSeries::lnPc) - z * z).toDouble();
        if (p < lowest || p >= EquationCriticalPoint::p_kPa) {
            continue;
        }
        const auto T = saturationTemperatureAt(critical, Fine(p));
        errors.note(lineQuantities, T ? ulpsBetween(saturationTemperatureOfP(p), *T) : INFINITY,
                    p);
    }
    return errors;
}

inline SeriesErrors errorsOfZSpan(const PreciseCriticalPoint<Fine>& critical, int k) {
    SeriesErrors errors;
    for (int j = 0; j < (1 << SaturationSeries::zDepth[k]); ++j) {
        errors.merge(errorsOfZPiece(critical, k, j));
    }
    return errors;
}

}  // namespace korva
