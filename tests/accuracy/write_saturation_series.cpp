// Writes states/saturation_series.h: the equation's phase equilibrium from
// 165 K to its own critical point as piecewise Chebyshev series, from
// equilibria solved at 128 and 256 bits (tests/accuracy/precise_saturation_series.h
// says how the pieces are cut). Takes a few minutes on two threads.
//   write-saturation-series > states/saturation_series.h
//   write-saturation-series --verify     every piece of the shipped header
//                                        against the precise equilibrium at
//                                        ten times as many points as nodes
// tests/accuracy/saturation_series_test.cpp regenerates a sample of spans
// and checks the header holds them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/accuracy/saturation_series_check.h"

using namespace korva;

namespace {

template <std::size_t Q>
void printGrid(const char* prefix, const std::vector<SpanSeries<Q>>& spans) {
    std::printf("inline constexpr int %sSpans = %zu;\n", prefix, spans.size());
    std::printf("inline constexpr std::array<std::uint8_t, %sSpans> %sDepth = {", prefix, prefix);
    for (std::size_t k = 0; k < spans.size(); ++k) {
        std::printf("%s%d", k % 20 == 0 ? "\n    " : " ", spans[k].depth);
        std::printf(",");
    }
    std::printf("\n};\n");
    std::printf("inline constexpr std::array<std::uint16_t, %sSpans> %sFirst = {", prefix, prefix);
    int first = 0;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        std::printf("%s%d,", k % 16 == 0 ? "\n    " : " ", first);
        first += static_cast<int>(spans[k].pieces.size());
    }
    std::printf("\n};\n");
    std::printf("inline constexpr int %sPieces = %d;\n", prefix, first);
}

template <std::size_t Q>
void printSeries(const char* name, const char* prefix, std::size_t q,
                 const std::vector<SpanSeries<Q>>& spans) {
    std::printf("inline constexpr std::array<double, %sPieces * terms> %s = {\n", prefix, name);
    for (const auto& span : spans) {
        for (const auto& piece : span.pieces) {
            for (int c = 0; c < saturationTerms; ++c) {
                std::printf("%s%.17g,", c % 4 == 0 ? "    " : " ", piece[q][c]);
                if (c % 4 == 3 || c == saturationTerms - 1) {
                    std::printf("\n");
                }
            }
        }
    }
    std::printf("};\n");
}

template <std::size_t Q>
bool allConverged(const std::vector<SpanSeries<Q>>& spans, const char* what) {
    for (std::size_t k = 0; k < spans.size(); ++k) {
        if (spans[k].depth < 0) {
            std::fprintf(stderr,
                         "write-saturation-series: %s span %zu did not converge by depth %d; "
                         "raise saturationMaxDepth or saturationTerms in "
                         "tests/accuracy/precise_saturation_series.h\n",
                         what, k, saturationMaxDepth);
            return false;
        }
    }
    return true;
}

int write() {
    std::fprintf(stderr, "write-saturation-series: the critical point at 256 bits\n");
    const PreciseCriticalPoint<Fine> critical = criticalPointOf<Fine>();
    const double lnPc = lnPcOf(critical);
    const int uSpans = spansOfU(critical);
    const int zSpans = spansOfZ(lnPc);
    std::fprintf(stderr, "write-saturation-series: %d spans in u, %d in z\n", uSpans, zSpans);
    const auto ofT = allSpansOf<lineQuantities>(uSpans, lineOfU(critical), "of T");
    const auto ofP = allSpansOf<1>(zSpans, temperatureOfZ(critical, lnPc), "of p");
    if (!allConverged(ofT, "temperature") || !allConverged(ofP, "pressure")) {
        return 1;
    }
    std::printf(R"(#pragma once

#include <array>
#include <cstdint>

// Written by tests/accuracy/write_saturation_series.cpp; do not edit.
// The equation's phase equilibrium from %g K to its own critical point
// (states/critical_point.h) as piecewise Chebyshev series of %d terms,
// coefficients lowest first, one piece after another.
//
// Of T: in u = sqrt(Tc - T), Tc - T as near_critical.h's belowCriticalPoint
// gives it. Span k covers u in [k, k + 1] step, cut into 2^depth[k] equal
// pieces, numbered from first[k]; x runs from -1 to 1 across a piece.
// Pressure in kPa, densities in mol/dm3, h in kJ/kg, s in kJ/(kg K).
//
// Of p: the saturation temperature (K) in z = sqrt(lnPc - ln p), spans as
// above.
namespace korva::SaturationSeries {
inline constexpr int terms = %d;
inline constexpr double step = %.17g;
inline constexpr double lnPc = %.17g;
// clang-format off
)",
                lineFirstT_K, saturationTerms, saturationTerms, saturationStep, lnPc);
    printGrid("u", ofT);
    for (std::size_t q = 0; q < lineQuantities; ++q) {
        printSeries(lineQuantityNames[q], "u", q, ofT);
    }
    printGrid("z", ofP);
    printSeries("temperature", "z", 0, ofP);
    std::printf("// clang-format on\n}  // namespace korva::SaturationSeries\n");
    return 0;
}

int verify() {
    std::fprintf(stderr, "write-saturation-series: the critical point at 256 bits\n");
    const PreciseCriticalPoint<Fine> critical = criticalPointOf<Fine>();
    SeriesErrors worst;
    const int uSpans = SaturationSeries::uSpans;
    const int zSpans = SaturationSeries::zSpans;
    for (int k = 0; k < uSpans; ++k) {
        worst.merge(errorsOfUSpan(critical, k));
        std::fprintf(stderr, "  of T: span %d of %d checked, worst so far %.3g ulp\n", k, uSpans,
                     worst.largest());
    }
    worst.merge(errorsCloseToCriticalPoint(critical));
    for (int k = 0; k < zSpans; ++k) {
        worst.merge(errorsOfZSpan(critical, k));
        std::fprintf(stderr, "  of p: span %d of %d checked, worst so far %.3g ulp\n", k, zSpans,
                     worst.largest());
    }
    worst.print(stdout);
    return worst.largest() <= seriesUlpBound ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        return write();
    }
    if (argc == 2 && std::strcmp(argv[1], "--verify") == 0) {
        return verify();
    }
    std::fprintf(stderr, "usage: write-saturation-series [--verify]\n");
    return 2;
}
