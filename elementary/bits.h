#pragma once

#include <bit>
#include <cstdint>

namespace korva::elementary {

inline std::uint64_t bitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }
inline double doubleOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The biased exponent field.
inline int exponentField(double x) { return static_cast<int>((bitsOf(x) >> 52) & 0x7ff); }

// 2^k for a normal power, -1022 <= k <= 1023, built from its bits.
inline double twoToThe(int k) {
    return doubleOf(static_cast<std::uint64_t>(k + 1023) << 52);
}

// x with its lowest `bits` significand bits cleared: the head of a split
// whose tail x - head is exact.
inline double withoutLowBits(double x, int bits) {
    return doubleOf(bitsOf(x) & (~std::uint64_t{0} << bits));
}

// 1 for an odd integer, 2 for an even one, 0 for a number that is no integer
// (or not finite).
inline int integerKind(double y) {
    const int e = exponentField(y) - 1023;
    if (e > 52) {
        return exponentField(y) == 0x7ff ? 0 : 2;
    }
    if (e < 0) {
        return 0;  // 0 < |y| < 1 (the caller handles y == 0)
    }
    const std::uint64_t fractionMask = (std::uint64_t{1} << (52 - e)) - 1;
    const std::uint64_t significand = (bitsOf(y) & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    if ((significand & fractionMask) != 0) {
        return 0;
    }
    return ((significand >> (52 - e)) & 1) != 0 ? 1 : 2;
}

}  // namespace korva::elementary
