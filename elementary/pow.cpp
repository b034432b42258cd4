// pow(x, y) = exp(y log|x|), with the sign an integer y gives a negative x.
//
// Method: log|x| as a double-double (log.cpp, 2^-72 relative), its product
// with y exact (Dekker) plus y times its low part, and exp of that
// double-double (exp.cpp), rounded once. The exponent y log x is known to
// within 2^-72 |y log x| + 2^-100, so the answer is within about
// 0.5 + 2^-62 (1 + |y log x|) / 2^-52 ulp: below 0.52 ulp where it is finite.
// Special cases as the C standard's Annex F lists them.
#include <cmath>
#include <cstdint>
#include <limits>

#include "elementary/bits.h"
#include "elementary/elementary.h"
#include "elementary/extended.h"

namespace korva::elementary {

namespace {

// x^y from log x for a finite x > 0 other than 1 and a finite y other than 0.
double powFromLog(const DoubleDouble& logX, double y) {
    // |y log x| above 746 over- or underflows whatever the low parts; below it
    // |y| < 2^63, as |log x| >= 2^-53, so the product splits without overflow.
    const double estimate = y * logX.hi;
    if (estimate > 746.0) {
        return std::numeric_limits<double>::infinity();
    }
    if (estimate < -746.0) {
        return 0.0;
    }
    const DoubleDouble product = twoProduct(y, logX.hi);
    return expExtended(product.hi, product.lo + y * logX.lo);
}

}  // namespace

double pow(double x, double y) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The common case before the special ones: x normal and above 0 (one
    // unsigned comparison of its bits, as log's) but not 1, whose log 0 would
    // leave any y, however large, to be split; y finite and not 0 (its bits
    // without the sign, less 1, in one more).
    constexpr std::uint64_t smallestNormal = std::uint64_t{1} << 52;
    if (bitsOf(x) - smallestNormal < (std::uint64_t{0x7ff} << 52) - smallestNormal && x != 1.0 &&
        (bitsOf(y) << 1) - 1 < (std::uint64_t{0x7ff} << 53) - 1) {
        return powFromLog(logExtended(x), y);
    }
    if (y == 0.0 || x == 1.0) {
        return 1.0;
    }
    if (std::isnan(x) || std::isnan(y)) {
        return x + y;
    }
    const int yKind = integerKind(y);  // 0: no integer, 1: odd, 2: even
    if (std::isinf(y)) {
        const double ax = std::fabs(x);
        if (ax == 1.0) {
            return 1.0;
        }
        return (ax < 1.0) == (y < 0.0) ? inf : 0.0;
    }
    if (x == 0.0) {
        if (y < 0.0) {
            return yKind == 1 ? 1.0 / x : inf;
        }
        return yKind == 1 ? x : 0.0;
    }
    if (std::isinf(x)) {
        if (x > 0.0) {
            return y < 0.0 ? 0.0 : inf;
        }
        if (y < 0.0) {
            return yKind == 1 ? -0.0 : 0.0;
        }
        return yKind == 1 ? -inf : inf;
    }
    double sign = 1.0;
    if (x < 0.0) {
        if (yKind == 0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        sign = yKind == 1 ? -1.0 : 1.0;
        x = -x;
    }
    return sign * powFromLog(logExtended(x), y);
}

PowersOf::PowersOf(double x)
    : x_(x), positive_(x > 0.0 && x < std::numeric_limits<double>::infinity() && x != 1.0) {
    if (positive_) {
        logX_ = logExtended(x);
    }
}

double PowersOf::operator()(double y) const {
    if (!positive_ || y == 0.0 || !std::isfinite(y)) {
        return pow(x_, y);
    }
    return powFromLog(logX_, y);
}

}  // namespace korva::elementary
