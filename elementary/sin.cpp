// sin(x).
//
// Method: x = n pi/64 + r with |r| <= pi/128, r as a double-double, and
// sin x = sin(a) cos(r) + cos(a) sin(r), a = (n mod 128) pi/64, with sin(a)
// and cos(a) from a table in two doubles and sin(r) - r, cos(r) - 1 by their
// Taylor polynomials (to r^9 and r^8; the next terms below 2^-78 of r and
// 2^-75). The reduction: below 2^17, pi/64 in four parts (Cody and Waite),
// each product with n exact; above, 64/pi to 1440 bits in 24-bit pieces
// times the two halves of x's significand, each product exact and only the
// pieces that matter modulo 128 summed in triple-double (Payne and Hanek):
// r keeps 2^-100 of its size however close x lies to a multiple of pi/64.
// cos(a) rh is formed exactly, so the error before the last rounding is
// below 2^-60 of the answer: within 0.501 ulp.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/elementary.h"
#include "elementary/sin_table.h"

namespace korva::elementary {

namespace {

struct Reduced {
    int n;           // the multiple of pi/64, modulo 128
    DoubleDouble r;  // x - n pi/64
};

// |x| < 2^17: n < 2^22, so n times each 30-bit part is exact.
Reduced reduceSmall(double x) {
    constexpr double shifter = 0x1.8p52;
    const double n = (x * sinStepsPerUnit + shifter) - shifter;
    const DoubleDouble a = twoSum(x - n * sinStep1, -(n * sinStep2));
    const DoubleDouble b = twoSum(a.hi, -(n * sinStep3));
    const double low = (a.lo + b.lo) - n * sinStep4;
    return {static_cast<int>(n) & 127, fastTwoSum(b.hi, low)};
}

// Adds an exact term to hi + mid + lo, keeping hi in [0, 128).
struct TripleSum {
    double hi = 0.0, mid = 0.0, lo = 0.0;
    void add(double term) {
        const DoubleDouble s = twoSum(hi, term);
        hi = s.hi - 128.0 * std::floor(s.hi / 128.0);
        const DoubleDouble m = twoSum(mid, s.lo);
        mid = m.hi;
        lo += m.lo;
    }
};

// x >= 2^17, finite: x = M 2^E with the integer M = A 2^27 + B, and x 64/pi
// modulo 128 from the pieces P_k 2^(-24 k) of 64/pi.
Reduced reduceLarge(double x) {
    const std::uint64_t M = (bitsOf(x) & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int E = exponentField(x) - 1075;
    const double halves[2] = {static_cast<double>(M >> 27), static_cast<double>(M & ((1u << 27) - 1))};
    const int halfWeight[2] = {27, 0};
    TripleSum sum;
    for (int k = 0; k < static_cast<int>(sinInversePieces.size()); ++k) {
        for (int h = 0; h < 2; ++h) {
            const int w = E + halfWeight[h] - 24 * k;  // the term is (half P_k) 2^w, below 2^(w + 51)
            if (w >= 7 || w + 51 < -150) {
                continue;  // a multiple of 128, or below what r needs
            }
            double term = (halves[h] * sinInversePieces[k]) * twoToThe(w);
            term -= 128.0 * std::floor(term / 128.0);
            sum.add(term);
        }
    }
    const double n = std::floor(sum.hi + 0.5);
    const DoubleDouble f = twoSum(sum.hi - n, sum.mid);
    const DoubleDouble fraction = fastTwoSum(f.hi, f.lo + sum.lo);
    const DoubleDouble product = twoProduct(fraction.hi, sinStepHi);
    const double low = product.lo + (fraction.hi * sinStepLo + fraction.lo * sinStepHi);
    return {static_cast<int>(n) & 127, fastTwoSum(product.hi, low)};
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) {
        return x - x;  // NaN for inf, the NaN itself for a NaN
    }
    // sin x = x - x^3/6 + ...: the cube is below half an ulp of x.
    if (std::fabs(x) < 0x1p-26) {
        return x;
    }
    const bool negative = x < 0.0;
    const Reduced reduced = std::fabs(x) < 0x1p17 ? reduceSmall(x) : reduceLarge(std::fabs(x));
    const double rh = reduced.r.hi;
    const double rl = reduced.r.lo;
    const double r2 = rh * rh;
    const auto& s = sinCoefficients;
    const auto& c = cosCoefficients;
    const double sinTail = (rh * r2) * (s[0] + r2 * (s[1] + r2 * (s[2] + r2 * s[3])));
    const double cosLessOne = r2 * (c[0] + r2 * (c[1] + r2 * (c[2] + r2 * c[3]))) - rh * rl;
    const auto sinRow = 2 * static_cast<std::size_t>(reduced.n);
    const double Sh = sinOfStep[sinRow];
    const double Sl = sinOfStep[sinRow + 1];
    const auto cosRow = 2 * static_cast<std::size_t>((reduced.n + 32) & 127);
    const double Ch = sinOfStep[cosRow];
    const double Cl = sinOfStep[cosRow + 1];
    const DoubleDouble product = twoProduct(Ch, rh);
    const DoubleDouble sum = twoSum(Sh, product.hi);
    const double low = ((sum.lo + product.lo) + (Sl + Sh * cosLessOne)) + (Ch * (rl + sinTail) + Cl * rh);
    const double result = sum.hi + low;
    return negative && std::fabs(x) >= 0x1p17 ? -result : result;
}

}  // namespace korva::elementary
