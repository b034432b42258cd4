#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "fluid/constants.h"
#include "tests/accuracy/chebyshev_interpolation.h"
#include "tests/accuracy/multiprecision.h"
#include "tests/accuracy/precise_critical_coexistence.h"
#include "tests/accuracy/precise_roots.h"

namespace korva {

// The equation's phase equilibrium along the whole saturation line, in
// extended precision, and the piecewise Chebyshev series that
// states/saturation_series.h ships for it.
//
// Of the temperature, the series run in u = sqrt(Tc - T), Tc the equation's
// own critical temperature: below Tc the saturated densities go as
// rhoc +- a u + b u^2 ..., so that in u every quantity of the line (vapour
// pressure, both densities, enthalpies and entropies) is analytic up to and
// including the critical point, where in T it has a square-root branch. The
// same u also spreads the pieces the right way: a piece of fixed width in u
// spans about 8 K at 165 K and 0.06 K at the critical point.
//
// The saturation temperature runs in z = sqrt(ln pc - ln p). The vapour
// pressure meets the critical point with a finite slope, so T is analytic in
// ln p up to pc; but the equilibrium has a singularity some 0.02 K off the
// real axis there (the series of T in u need pieces of 0.008 there), which
// in ln p lies only 4e-4 from pc. The square root opens it as u does: in z
// the pieces near pc are as few as in u, and ln p spreads the rest over
// seven decades of pressure.
//
// Each variable is cut into spans of saturationStep; a span is halved
// (depth) until, in every one of its pieces, each series' last two
// coefficients fall below tailTolerance of its first, and its higher terms
// together below a quarter of it (so that the double recurrence is dominated
// by its last addition, and rounds within about an ulp).

inline constexpr int saturationTerms = 12;
inline constexpr double saturationStep = 0.25;
inline constexpr int saturationMaxDepth = 7;
// 2^-62: the truncation a sixteenth of a double's half-ulp.
inline constexpr double tailTolerance = 0x1p-62;

template <std::size_t Q>
using LineValues = std::array<Fine, Q>;

// The quantities of the line of T, in the order of the shipped arrays.
// Pressures in kPa, densities in mol/dm3, h in kJ/kg, s in kJ/(kg K).
inline constexpr std::size_t lineQuantities = 7;
inline constexpr const char* lineQuantityNames[lineQuantities] = {
    "pressure",       "liquidDensity", "vapourDensity", "liquidEnthalpy",
    "vapourEnthalpy", "liquidEntropy", "vapourEntropy"};

inline LineValues<lineQuantities> lineValuesOf(const PhaseEquilibrium<Fine>& eq) {
    return {eq.vapour.p, eq.liquid.rho, eq.vapour.rho, eq.liquid.h,
            eq.vapour.h, eq.liquid.s,   eq.vapour.s};
}

// The phase equilibrium at d = Tc - T (K). Within 12.5 mK of Tc from the
// classical curve's start at 256 bits, to 50 mK at 256 bits from the
// ancillaries, further at 128 bits (three times as fast: Newton's steps lose
// digits only near Tc) and then settled at 256 bits. Every answer is settled
// to 256 bits' own precision, so the coefficients written from it are the
// same whatever the start's last bits were.
inline std::optional<PhaseEquilibrium<Fine>> equilibriumAtDepth(
    const PreciseCriticalPoint<Fine>& critical, const Fine& d) {
    const Fine T = critical.T - d;
    if (d < Fine(coexistenceSpan_K)) {
        return equilibriumBelowCriticalPoint(critical, d);
    }
    if (d < Fine(0.05)) {
        return phaseEquilibriumAtT(T);
    }
    const auto coarse = phaseEquilibriumAtT(Precise(T));
    if (!coarse) {
        return std::nullopt;
    }
    PhaseEquilibrium<Fine> start;
    start.liquid.rho = Fine(coarse->liquid.rho);
    start.vapour.rho = Fine(coarse->vapour.rho);
    return phaseEquilibriumNear(T, start);
}

// The saturation temperature at p (kPa), below pc.
inline std::optional<Fine> saturationTemperatureAt(const PreciseCriticalPoint<Fine>& critical,
                                                   const Fine& p) {
    // The vapour pressure falls 35.5 kPa/K below Tc.
    const Fine d = (critical.p - p) / Fine(35.5);
    if (d < Fine(0.05)) {
        const auto near = d < Fine(coexistenceSpan_K)
                              ? equilibriumBelowCriticalPoint(critical, d)
                              : phaseEquilibriumAtT(critical.T - d);
        if (!near) {
            return std::nullopt;
        }
        const auto eq = phaseEquilibriumNearAtP(p, *near);
        if (!eq) {
            return std::nullopt;
        }
        return eq->T;
    }
    const auto eq = phaseEquilibriumAtP(Precise(p));
    if (!eq) {
        return std::nullopt;
    }
    // Newton's last steps at 256 bits from the 128-bit answer.
    PhaseEquilibrium<Fine> start;
    start.T = Fine(eq->T);
    start.liquid.rho = Fine(eq->liquid.rho);
    start.vapour.rho = Fine(eq->vapour.rho);
    const auto fine = phaseEquilibriumNearAtP(p, start);
    if (!fine) {
        return std::nullopt;
    }
    return fine->T;
}

// Where a piece lies: span k of saturationStep, cut into 2^depth pieces, the
// j-th of them; x in [-1, 1] across it.
struct PiecePlace {
    int span;
    int depth;
    int piece;
};

inline Fine variableAt(const PiecePlace& place, const Fine& x) {
    const Fine pieces(static_cast<int>(1 << place.depth));
    return Fine(saturationStep) *
           (Fine(place.span) + (Fine(place.piece) + (x + Fine(1.0)) / Fine(2.0)) / pieces);
}

template <std::size_t Q>
using PieceSeries = std::array<std::array<Fine, saturationTerms>, Q>;

template <std::size_t Q>
using LineOfVariable = std::function<std::optional<LineValues<Q>>(const Fine&)>;

template <std::size_t Q>
bool seriesConverged(const PieceSeries<Q>& series) {
    for (const auto& c : series) {
        const Fine lead = fabs(c[0]);
        Fine higher(0.0);
        for (int j = 1; j < saturationTerms; ++j) {
            higher += fabs(c[j]);
        }
        const Fine tail = fabs(c[saturationTerms - 1]) + fabs(c[saturationTerms - 2]);
        if (!(tail <= Fine(tailTolerance) * lead) || !(higher <= lead / Fine(4.0))) {
            return false;
        }
    }
    return true;
}

// The piece's series through the line at its nodes; none if an equilibrium
// fails.
template <std::size_t Q>
std::optional<PieceSeries<Q>> pieceSeriesOf(const PiecePlace& place, const LineOfVariable<Q>& line) {
    std::array<std::array<Fine, saturationTerms>, Q> values;
    for (int k = 0; k < saturationTerms; ++k) {
        const Fine v = variableAt(place, cosine(nodeAngle<Fine>(k, saturationTerms)));
        const auto at = line(v);
        if (!at) {
            return std::nullopt;
        }
        for (std::size_t q = 0; q < Q; ++q) {
            values[q][k] = (*at)[q];
        }
    }
    PieceSeries<Q> series;
    for (std::size_t q = 0; q < Q; ++q) {
        series[q] = chebyshevSeriesOf(values[q]);
    }
    return series;
}

// A series rounded to doubles. A coefficient below the truncation
// (tailTolerance of the first) carries nothing the series holds: it is
// written as zero, not as the last bits of the equilibria it came from.
inline std::array<double, saturationTerms> roundedSeries(
    const std::array<Fine, saturationTerms>& series) {
    const Fine truncation = Fine(tailTolerance) * fabs(series[0]);
    std::array<double, saturationTerms> rounded{};
    for (int c = 0; c < saturationTerms; ++c) {
        rounded[c] = fabs(series[c]) < truncation ? 0.0 : series[c].toDouble();
    }
    return rounded;
}

// One span: its depth and the series of each piece, rounded to doubles.
template <std::size_t Q>
struct SpanSeries {
    int depth = -1;  // -1: no depth up to saturationMaxDepth converged
    std::vector<std::array<std::array<double, saturationTerms>, Q>> pieces;
};

template <std::size_t Q>
SpanSeries<Q> spanSeriesOf(int span, const LineOfVariable<Q>& line, int firstDepth = 0) {
    for (int depth = firstDepth; depth <= saturationMaxDepth; ++depth) {
        SpanSeries<Q> result;
        result.depth = depth;
        bool converged = true;
        for (int j = 0; j < (1 << depth) && converged; ++j) {
            const auto series = pieceSeriesOf<Q>(PiecePlace{span, depth, j}, line);
            converged = series && seriesConverged(*series);
            if (converged) {
                auto& rounded = result.pieces.emplace_back();
                for (std::size_t q = 0; q < Q; ++q) {
                    rounded[q] = roundedSeries((*series)[q]);
                }
            }
        }
        if (converged) {
            return result;
        }
    }
    return {};
}

// Every span of a line on two threads, with progress on stderr.
template <std::size_t Q>
std::vector<SpanSeries<Q>> allSpansOf(int spans, const LineOfVariable<Q>& line, const char* what) {
    std::vector<SpanSeries<Q>> result(spans);
    std::atomic<int> next{0}, done{0};
    const auto work = [&] {
        for (int k = next++; k < spans; k = next++) {
            result[k] = spanSeriesOf<Q>(k, line);
            std::fprintf(stderr, "  %s: span %d of %d at depth %d (%d done)\n", what, k, spans,
                         result[k].depth, ++done);
        }
    };
    std::thread other(work);
    work();
    other.join();
    return result;
}

// The two lines as functions of their series' variables.
inline LineOfVariable<lineQuantities> lineOfU(const PreciseCriticalPoint<Fine>& critical) {
    return [&critical](const Fine& u) -> std::optional<LineValues<lineQuantities>> {
        const auto eq = equilibriumAtDepth(critical, u * u);
        if (!eq) {
            return std::nullopt;
        }
        return lineValuesOf(*eq);
    };
}

// lnPc is the double the shipped series subtract ln p from.
inline LineOfVariable<1> temperatureOfZ(const PreciseCriticalPoint<Fine>& critical, double lnPc) {
    return [&critical, lnPc](const Fine& z) -> std::optional<LineValues<1>> {
        const auto T = saturationTemperatureAt(critical, exp(Fine(lnPc) - z * z));
        if (!T) {
            return std::nullopt;
        }
        return LineValues<1>{*T};
    };
}

// ln pc as the shipped series hold it: rounded from 256 bits.
inline double lnPcOf(const PreciseCriticalPoint<Fine>& critical) {
    return log(Fine(critical.p.toDouble())).toDouble();
}

// The lines' extent: T from a little below 165 K (so that a saturation
// temperature solved at the triple-point pressure still lies inside), p from
// the vapour pressure there.
inline constexpr double lineFirstT_K = 164.9;

inline int spansOfU(const PreciseCriticalPoint<Fine>& critical) {
    const double uLast = std::sqrt((critical.T - Fine(lineFirstT_K)).toDouble());
    return static_cast<int>(std::ceil(uLast / saturationStep));
}

inline int spansOfZ(double lnPc) {
    const auto eq = phaseEquilibriumAtT(Precise(lineFirstT_K));
    const Precise lowest = eq ? eq->vapour.p : Precise(1e-4);
    const double zLast = sqrt(Precise(lnPc) - log(lowest)).toDouble();
    return static_cast<int>(std::ceil(zLast / saturationStep));
}

}  // namespace korva
