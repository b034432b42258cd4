#pragma once

#include <mpfr.h>

#include <utility>

namespace korva {

// A binary floating-point number of Bits significant bits (MPFR, rounding to
// nearest), with just the arithmetic the precise model needs. The precision
// is a template parameter so that one state can be evaluated at two
// precisions and the two answers compared.
template <int Bits>
class Multiprecision {
public:
    Multiprecision() { mpfr_init2(value_, Bits); }
    Multiprecision(double x) : Multiprecision() { mpfr_set_d(value_, x, MPFR_RNDN); }
    Multiprecision(long double x) : Multiprecision() { mpfr_set_ld(value_, x, MPFR_RNDN); }
    Multiprecision(int x) : Multiprecision() { mpfr_set_si(value_, x, MPFR_RNDN); }
    Multiprecision(const Multiprecision& other) : Multiprecision() {
        mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    Multiprecision(Multiprecision&& other) noexcept : Multiprecision() { mpfr_swap(value_, other.value_); }
    // From another precision, rounded to nearest.
    template <int OtherBits>
    explicit Multiprecision(const Multiprecision<OtherBits>& other) : Multiprecision() {
        mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    Multiprecision& operator=(const Multiprecision& other) {
        mpfr_set(value_, other.value_, MPFR_RNDN);
        return *this;
    }
    Multiprecision& operator=(Multiprecision&& other) noexcept {
        mpfr_swap(value_, other.value_);
        return *this;
    }
    ~Multiprecision() { mpfr_clear(value_); }

    double toDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }
    long double toLongDouble() const { return mpfr_get_ld(value_, MPFR_RNDN); }

    friend Multiprecision operator+(const Multiprecision& a, const Multiprecision& b) {
        return apply(mpfr_add, a, b);
    }
    friend Multiprecision operator-(const Multiprecision& a, const Multiprecision& b) {
        return apply(mpfr_sub, a, b);
    }
    friend Multiprecision operator*(const Multiprecision& a, const Multiprecision& b) {
        return apply(mpfr_mul, a, b);
    }
    friend Multiprecision operator/(const Multiprecision& a, const Multiprecision& b) {
        return apply(mpfr_div, a, b);
    }
    friend Multiprecision operator-(const Multiprecision& a) {
        Multiprecision r;
        mpfr_neg(r.value_, a.value_, MPFR_RNDN);
        return r;
    }
    Multiprecision& operator+=(const Multiprecision& b) { return *this = *this + b; }
    Multiprecision& operator-=(const Multiprecision& b) { return *this = *this - b; }

    friend bool operator<(const Multiprecision& a, const Multiprecision& b) {
        return mpfr_less_p(a.value_, b.value_) != 0;
    }
    friend bool operator>(const Multiprecision& a, const Multiprecision& b) { return b < a; }
    friend bool operator<=(const Multiprecision& a, const Multiprecision& b) {
        return mpfr_lessequal_p(a.value_, b.value_) != 0;
    }
    friend bool operator>=(const Multiprecision& a, const Multiprecision& b) { return b <= a; }

    friend Multiprecision pow(const Multiprecision& a, const Multiprecision& b) {
        return apply(mpfr_pow, a, b);
    }
    friend Multiprecision exp(const Multiprecision& a) { return apply(mpfr_exp, a); }
    friend Multiprecision log(const Multiprecision& a) { return apply(mpfr_log, a); }
    friend Multiprecision fabs(const Multiprecision& a) { return apply(mpfr_abs, a); }
    friend Multiprecision sqrt(const Multiprecision& a) { return apply(mpfr_sqrt, a); }
    friend Multiprecision sin(const Multiprecision& a) { return apply(mpfr_sin, a); }
    friend Multiprecision atan(const Multiprecision& a) { return apply(mpfr_atan, a); }

private:
    template <int>
    friend class Multiprecision;

    template <class Operation>
    static Multiprecision apply(Operation operation, const Multiprecision& a) {
        Multiprecision r;
        operation(r.value_, a.value_, MPFR_RNDN);
        return r;
    }
    template <class Operation>
    static Multiprecision apply(Operation operation, const Multiprecision& a,
                                const Multiprecision& b) {
        Multiprecision r;
        operation(r.value_, a.value_, b.value_, MPFR_RNDN);
        return r;
    }

    mpfr_t value_;
};

// The precision of every reported reference value: 128 bits, 38 decimal
// digits, twice what a double holds.
using Precise = Multiprecision<128>;

template <int Bits>
double toDouble(const Multiprecision<Bits>& x) {
    return x.toDouble();
}
template <int Bits>
long double toLongDouble(const Multiprecision<Bits>& x) {
    return x.toLongDouble();
}
inline double toDouble(long double x) { return static_cast<double>(x); }
inline long double toLongDouble(long double x) { return x; }

// 10^x and log10(x) rounded to a double from 128 bits: the grids' pressures
// come from these, the same on every machine, where the C library's pow and
// log10 answer by the processor's features.
inline double tenToThe(double x) { return pow(Precise(10.0), Precise(x)).toDouble(); }
inline double log10Of(double x) { return (log(Precise(x)) / log(Precise(10.0))).toDouble(); }

}  // namespace korva
