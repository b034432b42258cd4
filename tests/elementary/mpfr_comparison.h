#pragma once

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// The elementary functions against MPFR at 128 bits: each answer's error in
// ulps of the exact value, and whether it is the exact value rounded to nearest.
namespace korva::elementary_test {

#ifndef KORVA_ELEMENTARY_SAMPLE_DIVISOR
#define KORVA_ELEMENTARY_SAMPLE_DIVISOR 1
#endif
inline constexpr long sampleDivisor = KORVA_ELEMENTARY_SAMPLE_DIVISOR;

// The double nearest to f(x) for an MPFR function f and a normal result:
// the same on every machine, where the C library's answers depend on the
// processor (its log2 and log take other code paths without FMA).
inline double nearestDouble(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
    mpfr_t value;
    mpfr_init2(value, 53);
    mpfr_set_d(value, x, MPFR_RNDN);
    f(value, value, MPFR_RNDN);
    const double result = mpfr_get_d(value, MPFR_RNDN);
    mpfr_clear(value);
    return result;
}

// A reproducible stream of 64-bit words (splitmix64), and arguments drawn
// from it by arithmetic that gives the same doubles on every machine.
class Words {
public:
    explicit Words(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // log-uniform on [lo, hi], 0 < lo < hi
    double logUniform(double lo, double hi) {
        if (lo != rangeLo_ || hi != rangeHi_) {
            rangeLo_ = lo;
            rangeHi_ = hi;
            log2Lo_ = nearestDouble(mpfr_log2, lo);
            log2Hi_ = nearestDouble(mpfr_log2, hi);
        }
        return nearestDouble(mpfr_exp2, log2Lo_ + (log2Hi_ - log2Lo_) * unit());
    }
    double anyDouble() { return std::bit_cast<double>(next()); }
    double withRandomSign(double magnitude) { return (next() & 1) != 0 ? -magnitude : magnitude; }

private:
    std::uint64_t state_;
    double rangeLo_ = 0.0;
    double rangeHi_ = 0.0;
    double log2Lo_ = 0.0;
    double log2Hi_ = 0.0;
};

class Exact {
public:
    Exact() { mpfr_init2(value, 128); mpfr_init2(scratch, 128); }
    ~Exact() { mpfr_clear(value); mpfr_clear(scratch); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    mpfr_t value;
    mpfr_t scratch;
};

struct Error {
    double ulps;  // inf where a non-finite or zero answer is not the exact one
    bool correctlyRounded;
};

// ours against the exact value; an ulp is that of the exact value's binade
// (2^-1074 below the normal range).
inline Error errorOf(double ours, Exact& exact) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (mpfr_nan_p(exact.value)) {
        return {std::isnan(ours) ? 0.0 : inf, std::isnan(ours)};
    }
    const double rounded = mpfr_get_d(exact.value, MPFR_RNDN);
    const bool same = ours == rounded && std::signbit(ours) == std::signbit(rounded);
    if (!std::isfinite(rounded) || !std::isfinite(ours) || mpfr_zero_p(exact.value)) {
        return {same ? 0.0 : inf, same};
    }
    const long ulpExponent = std::max<long>(mpfr_get_exp(exact.value) - 53, -1074);
    mpfr_sub_d(exact.scratch, exact.value, ours, MPFR_RNDN);
    mpfr_mul_2si(exact.scratch, exact.scratch, -ulpExponent, MPFR_RNDN);
    return {std::fabs(mpfr_get_d(exact.scratch, MPFR_RNDN)), same};
}

struct Arguments {
    double x;
    double y;  // pow only
};

// One range of a survey: its name, how many arguments and how each is drawn.
struct Range {
    const char* name;
    long count;
    std::function<Arguments(Words&)> draw;
};

struct Survey {
    long tried = 0;
    long correctlyRounded = 0;
    double worst = 0.0;
    Arguments worstAt{};
};

// Runs every range, prints a line per range and the total, and returns the total.
inline Survey survey(const char* function, const std::vector<Range>& ranges,
                     const std::function<double(const Arguments&)>& ours,
                     const std::function<void(Exact&, const Arguments&)>& exact) {
    Survey total;
    Exact e;
    std::uint64_t seed = 1;
    for (const Range& range : ranges) {
        Words words(seed++);
        Survey part;
        const long count = std::max<long>(range.count / sampleDivisor, 1);
        for (long i = 0; i < count; ++i) {
            const Arguments a = range.draw(words);
            exact(e, a);
            const Error error = errorOf(ours(a), e);
            ++part.tried;
            part.correctlyRounded += error.correctlyRounded;
            if (!(error.ulps <= part.worst)) {
                part.worst = error.ulps;
                part.worstAt = a;
            }
        }
        std::printf("%-6s %-44s %9ld arguments, worst %.4f ulp at (%a, %a), correctly rounded %.4f %%\n",
                    function, range.name, part.tried, part.worst, part.worstAt.x, part.worstAt.y,
                    100.0 * static_cast<double>(part.correctlyRounded) / static_cast<double>(part.tried));
        total.tried += part.tried;
        total.correctlyRounded += part.correctlyRounded;
        if (!(part.worst <= total.worst)) {
            total.worst = part.worst;
            total.worstAt = part.worstAt;
        }
    }
    std::printf("%-6s %-44s %9ld arguments, worst %.4f ulp, correctly rounded %.4f %%\n", function,
                "all", total.tried, total.worst,
                100.0 * static_cast<double>(total.correctlyRounded) / static_cast<double>(total.tried));
    std::fflush(stdout);
    return total;
}

// The share of correctly rounded answers, in percent.
inline double shareCorrectlyRounded(const Survey& s) {
    return 100.0 * static_cast<double>(s.correctlyRounded) / static_cast<double>(s.tried);
}

// A special argument and the answer the C standard (Annex F) prescribes, to the bit.
struct SpecialCase {
    double x;
    double y;  // pow only
    double expected;
};

inline bool sameBits(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline void expectSpecialCases(const char* function, const std::vector<SpecialCase>& cases,
                               const std::function<double(double, double)>& ours) {
    for (const SpecialCase& c : cases) {
        const double answer = ours(c.x, c.y);
        EXPECT_TRUE(sameBits(answer, c.expected))
            << function << "(" << std::hexfloat << c.x << ", " << c.y << ") = " << answer << ", expected "
            << c.expected;
    }
}

}  // namespace korva::elementary_test
