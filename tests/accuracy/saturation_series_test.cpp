#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "states/saturation_series.h"
#include "states/two_phase_derivatives.h"
#include "tests/accuracy/saturation_series_check.h"

using namespace korva;

namespace {

const PreciseCriticalPoint<Fine>& critical() {
    static const PreciseCriticalPoint<Fine> point = criticalPointOf<Fine>();
    return point;
}

template <std::size_t Q, std::size_t Spans>
void expectSpanIsCurrent(const char* line, int k, const LineOfVariable<Q>& of,
                         const std::array<std::uint8_t, Spans>& depth,
                         const std::array<std::uint16_t, Spans>& first,
                         const std::array<const double*, Q>& shipped) {
    // Regenerated at the header's depth: the full search from depth 0 costs
    // minutes near the critical point.
    const SpanSeries<Q> span = spanSeriesOf<Q>(k, of, depth[k]);
    ASSERT_EQ(span.depth, depth[k]) << line << " span " << k << " no longer converges there";
    for (std::size_t j = 0; j < span.pieces.size(); ++j) {
        for (std::size_t q = 0; q < Q; ++q) {
            for (int c = 0; c < saturationTerms; ++c) {
                const double stored = shipped[q][(first[k] + j) * SaturationSeries::terms + c];
                ASSERT_EQ(stored, span.pieces[j][q][c])
                    << line << " span " << k << " piece " << j << " series " << q
                    << " coefficient " << c << ": rerun write-saturation-series";
            }
        }
    }
}

// states/saturation_series.h holds what its generator writes today: its
// layout, and the series of spans at both ends of each line and in between,
// to the bit. Those bits are the same on any machine: every equilibrium is
// settled at 256 bits, so its start (long double, the processor's own) is
// gone from it, and no coefficient below the series' truncation is written.
TEST(SaturationSeries, HeaderHoldsWhatTheGeneratorWrites) {
    namespace S = SaturationSeries;
    ASSERT_EQ(S::terms, saturationTerms);
    ASSERT_EQ(S::step, saturationStep);
    EXPECT_EQ(S::lnPc, lnPcOf(critical()));
    EXPECT_EQ(S::uSpans, spansOfU(critical()));
    EXPECT_EQ(S::zSpans, spansOfZ(S::lnPc));
    const std::array<const double*, lineQuantities> ofT = {
        S::pressure.data(),       S::liquidDensity.data(),  S::vapourDensity.data(),
        S::liquidEnthalpy.data(), S::vapourEnthalpy.data(), S::liquidEntropy.data(),
        S::vapourEntropy.data()};
    for (const int k : {2, S::uSpans / 2, S::uSpans - 1}) {
        expectSpanIsCurrent<lineQuantities>("of T", k, lineOfU(critical()), S::uDepth, S::uFirst,
                                            ofT);
    }
    for (const int k : {1, S::zSpans - 1}) {
        expectSpanIsCurrent<1>("of p", k, temperatureOfZ(critical(), S::lnPc), S::zDepth,
                               S::zFirst, {S::temperature.data()});
    }
}

// Every coefficient the header holds is zero or above the truncation
// (tailTolerance of the piece's first): a smaller one would be the last bits
// of an equilibrium, not the line. A margin of 1 % covers the first's
// rounding to a double.
TEST(SaturationSeries, NoCoefficientBelowTheTruncation) {
    namespace S = SaturationSeries;
    const auto check = [](const char* name, const double* series, int pieces) {
        for (int j = 0; j < pieces; ++j) {
            const double* c = series + j * S::terms;
            const double truncation = 0.99 * tailTolerance * std::fabs(c[0]);
            for (int k = 1; k < S::terms; ++k) {
                EXPECT_TRUE(c[k] == 0.0 || std::fabs(c[k]) >= truncation)
                    << name << " piece " << j << " coefficient " << k << ": " << c[k]
                    << " against a first of " << c[0] << "; rerun write-saturation-series";
            }
        }
    };
    const std::array<std::pair<const char*, const double*>, lineQuantities> ofT = {{
        {"pressure", S::pressure.data()},
        {"liquidDensity", S::liquidDensity.data()},
        {"vapourDensity", S::vapourDensity.data()},
        {"liquidEnthalpy", S::liquidEnthalpy.data()},
        {"vapourEnthalpy", S::vapourEnthalpy.data()},
        {"liquidEntropy", S::liquidEntropy.data()},
        {"vapourEntropy", S::vapourEntropy.data()},
    }};
    for (const auto& [name, series] : ofT) {
        check(name, series, S::uPieces);
    }
    check("temperature", S::temperature.data(), S::zPieces);
}

// The shipped sums against the equilibrium solved at 128 and 256 bits, at ten
// times as many points as nodes in pieces at both ends of each line and in
// between, and closer to the critical point down to its last doubles
// (write-saturation-series --verify checks every piece).
TEST(SaturationSeries, WithinTwoUlpOfThePreciseEquilibrium) {
    namespace S = SaturationSeries;
    SeriesErrors errors;
    const int lastU = S::uSpans - 1;
    const int lastZ = S::zSpans - 1;
    // Every second point in the pieces next to the critical point, where an
    // equilibrium at 256 bits costs four times one at 128.
    errors.merge(errorsOfUPiece(critical(), 0, 0, 2));
    errors.merge(errorsOfUPiece(critical(), 1, 0));
    errors.merge(errorsOfUPiece(critical(), S::uSpans / 2, 0));
    errors.merge(errorsOfUPiece(critical(), lastU, (1 << S::uDepth[lastU]) - 1));
    errors.merge(errorsCloseToCriticalPoint(critical()));
    errors.merge(errorsOfZPiece(critical(), 0, 0, 2));
    errors.merge(errorsOfZPiece(critical(), S::zSpans / 2, 0));
    errors.merge(errorsOfZPiece(critical(), lastZ, (1 << S::zDepth[lastZ]) - 1));
    for (std::size_t q = 0; q < SeriesErrors::count; ++q) {
        EXPECT_LE(errors.ulps[q], seriesUlpBound)
            << SeriesErrors::name(q) << " at " << errors.at[q];
    }
}

// The series' own derivatives along the line, which a mixture's derivatives
// take (states/two_phase_derivatives.cpp), against the precise line's:
// central differences in u of the equilibrium at 256 bits (a step of 1e-20,
// which leaves some 1e-40 of a slope), d/dT = -(d/du) / 2u. At three check
// points of every piece of the spans next to the critical point, where the
// pieces are many and short and 1/2u grows, and of the last piece of every
// other span, and from 1 mK to 10 uK below Tc. Each slope is held relative to
// itself, or near its zero (h'' and s'' turn along the line) to the other
// phase's slope of the same: what the lever rule adds it to.
TEST(SaturationSeries, SlopesAlongTheLineFromTheSeries) {
    namespace S = SaturationSeries;
    const auto lineAt = lineOfU(critical());
    constexpr double bound = 5e-14;
    constexpr std::size_t slopes = lineQuantities - 1;  // all but p
    std::array<double, slopes> worst{};
    std::array<double, slopes> worstAt{};
    const auto check = [&](double T) {
        const Fine u = sqrt(critical().T - Fine(T)), du(1e-20);
        const auto plus = lineAt(u + du), minus = lineAt(u - du);
        ASSERT_TRUE(plus && minus) << "no precise equilibrium at " << T << " K";
        const SaturatedPhasesAlongT shipped = saturationPointAndSlopesOfT(T).alongT;
        const std::array<double, slopes> engine = {shipped.rhoL, shipped.rhoV, shipped.hL,
                                                   shipped.hV,   shipped.sL,   shipped.sV};
        std::array<Fine, slopes> precise;
        for (std::size_t q = 0; q < slopes; ++q) {
            precise[q] = ((*plus)[q + 1] - (*minus)[q + 1]) / (Fine(-4.0) * u * du);
        }
        for (std::size_t q = 0; q < slopes; ++q) {
            const double scale =
                std::max(std::fabs(precise[q].toDouble()), std::fabs(precise[q ^ 1].toDouble()));
            const double error = std::fabs((Fine(engine[q]) - precise[q]).toDouble()) / scale;
            EXPECT_LE(error, bound) << lineQuantityNames[q + 1] << " slope at " << T << " K: "
                                    << engine[q] << ", precise " << precise[q].toDouble();
            if (error > worst[q]) {
                worst[q] = error;
                worstAt[q] = T;
            }
        }
    };
    constexpr int nearSpans = 6;
    for (int k = 0; k < S::uSpans; ++k) {
        const int pieces = 1 << S::uDepth[k];
        for (int j = k < nearSpans ? 0 : pieces - 1; j < pieces; ++j) {
            for (const int i : {7, 61, 113}) {
                const Fine u = variableAt({k, S::uDepth[k], j}, checkPoint(i));
                const double T = (critical().T - u * u).toDouble();
                if (T >= EngineRange::Tmin_K && !lineUnresolvedAt(T)) {
                    check(T);
                }
            }
        }
    }
    for (const double below : {1e-3, 1e-4, 3e-5, 1.1e-5}) {
        check(EquationCriticalPoint::T_K - below);
    }
    for (std::size_t q = 0; q < slopes; ++q) {
        std::printf("%-16s slope: worst %.3g at %.17g K\n", lineQuantityNames[q + 1], worst[q],
                    worstAt[q]);
    }
}

}  // namespace
