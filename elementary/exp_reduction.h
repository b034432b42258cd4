#pragma once

#include <cstddef>

#include "elementary/exp_table.h"

namespace korva::elementary {

// x = (128 k + j) ln2/128 + r: the index n = 128 k + j nearest to x 128/ln2,
// by adding and taking away 1.5 * 2^52 (exact for |x| < 2^40; the callers
// keep |x| below 750), and r's exact head x - n ln2/128 (35 bits of the
// step, so n times it is exact for |n| < 2^18).
struct ExpIndex {
    double n;
    int k;          // the power of two
    int j;          // the row of 2^(j/128)
    double head;    // x - n expStepHi, exact
};

inline ExpIndex expIndexOf(double x) {
    constexpr double shifter = 0x1.8p52;
    const double n = (x * expIndexPerUnit + shifter) - shifter;
    const int whole = static_cast<int>(n);
    return {n, whole >> 7, whole & (expTableSize - 1), x - n * expStepHi};
}

// (exp(r) - 1 - r) / r^2, |r| <= ln2/256 (a little more is harmless), by
// Estrin's scheme: its shorter chain of dependent operations is what the
// engine's chains of calls wait on.
inline double expPolynomialOverSquare(double r, double r2) {
    const auto& c = expCoefficients;
    return (c[0] + r * c[1]) + r2 * ((c[2] + r * c[3]) + r2 * c[4]);
}

// exp(r) - 1 - r.
inline double expPolynomial(double r) {
    const double r2 = r * r;
    return r2 * expPolynomialOverSquare(r, r2);
}

// 2^(j/128) exp(r) scale as its table head Th times the scale and a tail to
// add to it once. The scale (2^k, or 1 where the caller scales itself) goes
// into Th before the sum, not onto the sum after it: one operation fewer on
// the chain the engine's solvers wait on, and exact while every product stays
// normal, or (the callers' ranges keep the answer above 2^-995) close enough.
// The tail is Th r, Tl and Tl r, then the polynomial's term, with Th r^2
// formed while the polynomial is: one addition waits on the polynomial before
// the sum. Four roundings of the size of Th r (r's own, Th r's and the two
// sums', each below 2^-60.5 of the answer) and much smaller ones are the error
// before the last: below 2^-58.4.
struct ExpSum {
    double head;
    double tail;
};

inline ExpSum expSumOf(int j, double r, double scale) {
    const auto row = 2 * static_cast<std::size_t>(j);
    const double Th = expTwoToJ[row] * scale;
    const double Tl = expTwoToJ[row + 1] * scale;
    const double r2 = r * r;
    const double linear = Th * r + (Tl + Tl * r);
    return {Th, linear + (Th * r2) * expPolynomialOverSquare(r, r2)};
}

}  // namespace korva::elementary
