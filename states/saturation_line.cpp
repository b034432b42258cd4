#include "states/saturation_line.h"

#include <algorithm>
#include <cmath>

#include "elementary/elementary.h"
#include "states/chebyshev_series.h"
#include "states/critical_point.h"
#include "states/saturation_series.h"

namespace korva {

namespace {

using namespace SaturationSeries;

// A number as a double and what it leaves out, v + dv; sqrt(a + b + c) so.
// A rounded root would cost its input half a bit: at 165 K, u = sqrt(Tc - T)
// rounded stands for a T some 2 ulp away, and the vapour pressure moves 31
// times as much.
struct Root {
    double v;
    double dv;
};

// a + b exactly as a rounded sum and its error (Knuth's two-sum).
Root sumOf(double a, double b) {
    const double sum = a + b;
    const double back = sum - a;
    return {sum, (a - (sum - back)) + (b - back)};
}

Root rootOf(double a, double b, double c) {
    const Root ab = sumOf(a, b);
    const Root abc = sumOf(ab.v, c);
    const Root d{abc.v, ab.dv + abc.dv};
    const double v = std::sqrt(d.v);
    if (!(v > 0.0)) {
        return {0.0, 0.0};
    }
    // v * v exactly as sq + sqLo (Dekker's product, Veltkamp's split into
    // halves of 26 bits): + and x only.
    const double split = 134217729.0 * v;
    const double vHigh = split - (split - v);
    const double vLow = v - vHigh;
    const double sq = v * v;
    const double sqLo = ((vHigh * vHigh - sq) + 2.0 * vHigh * vLow) + vLow * vLow;
    // d.v - sq is exact: the two lie within a rounding of each other.
    return {v, (((d.v - sq) - sqLo) + d.dv) / (2.0 * v)};
}

// The first coefficient of the piece of v + dv, and x across it. The step and
// each span's piece count are powers of two, so x is exact but for dv, which
// it holds to a double's precision of a piece's width.
// dx/dv across a piece of a span cut into this many.
double xPerRootOf(int pieces) { return 2.0 * pieces / step; }

struct Place {
    const double* at(const double* series) const { return series + offset; }
    int offset;
    double x;
};

// The span v lies in.
template <std::size_t Spans>
int spanOf(double v) {
    return std::clamp(static_cast<int>(v / step), 0, static_cast<int>(Spans) - 1);
}

template <std::size_t Spans>
Place placeOf(const Root& root, const std::array<std::uint8_t, Spans>& depth,
              const std::array<std::uint16_t, Spans>& first) {
    const double spans = root.v / step;
    const int k = spanOf<Spans>(root.v);
    const int pieces = 1 << depth[k];
    const double local = (spans - k) * pieces;
    const int j = std::clamp(static_cast<int>(local), 0, pieces - 1);
    return {(first[k] + j) * terms, (2.0 * (local - j) - 1.0) + root.dv * xPerRootOf(pieces)};
}

// u = sqrt(Tc - T), Tc the double nearest it and what that leaves out.
Root rootOfT(double T) { return rootOf(EquationCriticalPoint::T_K, -T, EquationCriticalPoint::TLow_K); }

Place placeOfT(double T) { return placeOf(rootOfT(T), uDepth, uFirst); }

}  // namespace

Coexistence coexistenceOfT(double T) {
    const Place place = placeOfT(T);
    const auto [p, rhoL, rhoV] = chebyshevSeries<3>(
        {place.at(pressure.data()), place.at(liquidDensity.data()), place.at(vapourDensity.data())},
        terms, place.x);
    return {p, rhoL, rhoV};
}

SaturationPoint saturationPointOfT(double T) {
    const Place place = placeOfT(T);
    const auto [p, rhoL, rhoV, hL, hV, sL, sV] = chebyshevSeries<7>(
        {place.at(pressure.data()), place.at(liquidDensity.data()), place.at(vapourDensity.data()),
         place.at(liquidEnthalpy.data()), place.at(vapourEnthalpy.data()),
         place.at(liquidEntropy.data()), place.at(vapourEntropy.data())},
        terms, place.x);
    return {T, p, rhoL, rhoV, hL, hV, sL, sV};
}

SaturationPointAndSlopes saturationPointAndSlopesOfT(double T) {
    const Root root = rootOfT(T);
    const Place place = placeOf(root, uDepth, uFirst);
    const double xPerRoot = xPerRootOf(1 << uDepth[spanOf<uSpans>(root.v)]);
    // Three sums and their slopes at a time: their twelve running terms fit
    // in the registers.
    const auto liquid = chebyshevSeriesAndSlopes<3>(
        {place.at(liquidDensity.data()), place.at(liquidEnthalpy.data()), place.at(liquidEntropy.data())},
        terms, place.x);
    const auto vapour = chebyshevSeriesAndSlopes<3>(
        {place.at(vapourDensity.data()), place.at(vapourEnthalpy.data()), place.at(vapourEntropy.data())},
        terms, place.x);
    const double p = chebyshevSeries(place.at(pressure.data()), terms, place.x);
    // T = Tc - u^2: d/dT = (dx/du) d/dx / (-2u).
    const double xPerT = xPerRoot / (-2.0 * root.v);
    const auto [rhoL, hL, sL] = liquid.value;
    const auto [rhoV, hV, sV] = vapour.value;
    return {{T, p, rhoL, rhoV, hL, hV, sL, sV},
            {liquid.slope[0] * xPerT, vapour.slope[0] * xPerT, liquid.slope[1] * xPerT,
             vapour.slope[1] * xPerT, liquid.slope[2] * xPerT, vapour.slope[2] * xPerT}};
}

SaturatedPhase saturatedPhaseOfT(double T, Phase phase) {
    const Place place = placeOfT(T);
    const bool liquid = phase == Phase::liquid;
    const auto [rho, h, s] = chebyshevSeries<3>(
        {place.at(liquid ? liquidDensity.data() : vapourDensity.data()),
         place.at(liquid ? liquidEnthalpy.data() : vapourEnthalpy.data()),
         place.at(liquid ? liquidEntropy.data() : vapourEntropy.data())},
        terms, place.x);
    return {rho, h, s};
}

double saturationTemperatureOfLogP(double lnP) {
    // z = sqrt(lnPc - ln p): only the logarithm's own rounding reaches T.
    const Place place = placeOf(rootOf(lnPc, -lnP, 0.0), zDepth, zFirst);
    return chebyshevSeries(place.at(temperature.data()), terms, place.x);
}

double saturationTemperatureOfP(double p) { return saturationTemperatureOfLogP(elementary::log(p)); }

}  // namespace korva
