#pragma once

namespace korva::elementary {

// Error-free transformations (Knuth, Dekker): a sum or product of two doubles
// as an unevaluated sum hi + lo that equals it exactly, with rounding to
// nearest and no overflow. Written without fused multiply-add, so they give
// the same bits on every IEEE machine.
struct DoubleDouble {
    double hi;
    double lo;
};

// Any a, b.
inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// |a| >= |b| (or a == 0).
inline DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split: hi with 26 significant bits, lo = a - hi with 26; |a| < 2^995.
inline DoubleDouble split(double a) {
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double t = splitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// Dekker's product.
inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

// Dekker's product of a with itself: one split instead of two.
inline DoubleDouble exactSquare(double a) {
    const double p = a * a;
    const DoubleDouble as = split(a);
    const double e = ((as.hi * as.hi - p) + 2.0 * (as.hi * as.lo)) + as.lo * as.lo;
    return {p, e};
}

}  // namespace korva::elementary
