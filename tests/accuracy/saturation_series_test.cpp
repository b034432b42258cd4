#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "states/saturation_series.h"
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

}  // namespace
