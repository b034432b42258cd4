#pragma once

#ifdef KORVA_ELEMENTARY_FROM_C_LIBRARY
#include "elementary/c_library_baseline.h"
#else

#include <cmath>
#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/exp_reduction.h"
#include "elementary/log_reduction.h"

namespace korva::elementary {

// The elementary functions the engine, the transport correlations and the
// property functions use, written once in IEEE double arithmetic (+, -, *, /
// and bit operations; no fused multiply-add, no long double), so that every
// host that rounds doubles to nearest gets the same bits from them. Each
// answers within 1 ulp of the exact value and is correctly rounded in all
// but rare cases (docs/elementary.md has the measured figures); special
// arguments answer as the C standard's Annex F says.
double expm1(double x);
double log1p(double x);
double pow(double x, double y);
double sin(double x);
double atan(double x);

// exp outside (-690, 707) and for NaN (exp.cpp).
double expOfLargeOrNaN(double x);

// exp's common case is inline: the engine's dozen independent exponentials
// per density then interleave instead of waiting on calls. Within (-690, 707)
// the answer is normal and above 2^-995 and 2^k one factor, tested once (NaN
// fails it too).
inline double exp(double x) {
    if (x > -690.0 && x < 707.0) {
        const ExpIndex index = expIndexOf(x);
        const auto [head, tail] = expSumOf(index.j, index.head - index.n * expStepLo, twoToThe(index.k));
        return head + tail;
    }
    return expOfLargeOrNaN(x);
}

// log of NaN, zero, a subnormal, a negative number or infinity (log.cpp).
double logOfSpecial(double x);

// log's common case is inline too: normal and above 0, in one unsigned
// comparison of the bits.
inline double log(double x) {
    constexpr std::uint64_t smallestNormal = std::uint64_t{1} << 52;
    if (bitsOf(x) - smallestNormal >= (std::uint64_t{0x7ff} << 52) - smallestNormal) {
        return logOfSpecial(x);
    }
    return logOfFinitePositive<false>(x, 0.0);
}

// pow(x, y) for one x and many y, to the same bits as pow: the logarithm of
// x, which is most of pow's work, formed once.
class PowersOf {
public:
    explicit PowersOf(double x);
    double operator()(double y) const;

private:
    double x_;
    bool positive_;  // finite, above 0 and not 1: pow's common path
    DoubleDouble logX_{};
};

}  // namespace korva::elementary

#endif  // KORVA_ELEMENTARY_FROM_C_LIBRARY
