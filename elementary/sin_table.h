// Written by elementary/make_tables.py; edit that script, not this file.
// sin: sin(j pi/64), pi/64 in parts and 64/pi to 1400 bits, and the Taylor
// coefficients on |r| <= pi/128; the first terms left out are below 2^-78.7 of r (sin)
// and 2^-75.3 (cos) there.
#pragma once

#include <array>

namespace korva::elementary {

// Multiplying an argument x by this ratio counts how many steps of pi/64 it spans. Rounding the
// product to the nearest integer j leaves r = x - j*pi/64 within pi/128, the range the
// coefficients below are set for. For example, x = 1.0 gives 20.37, so j = 20 and r = 1 -
// 20*0.0490874 = 0.01825, which is under pi/128 = 0.02454. Because 128 steps make 2 pi, j mod 128
// picks the pair at 2j and 2j+1 of sinOfStep. Then sin(x) = sin(j pi/64) cos r + cos(j pi/64) sin
// r, where cos(j pi/64) is the entry for (j + 32) mod 128.
inline constexpr double sinStepsPerUnit = 0x1.45f306dc9c883p+4;  // 64 / pi

// Each of the first three parts keeps at most 30 significant bits, with the rest of its mantissa
// zero, so j times such a part is exact in double for any integer j below 2^23. In x - j*sinStep1
// - j*sinStep2 - j*sinStep3 - j*sinStep4, only the last product rounds. Each part starts about 31
// binary places below the one before (2^-5, 2^-36, 2^-67, 2^-98), so the four together continue
// pi/64 well past one double's precision.
inline constexpr double sinStep1 = 0x1.921fb54800000p-5;  // pi / 64 in four parts: 30, 30, 30 and 53 bits

// This part is negative because sinStep1 lies above pi/64, and it takes that excess back. Like
// sinStep1 it keeps 30 bits, so its product with j below 2^23 is exact too.
inline constexpr double sinStep2 = -0x1.de973dc800000p-36;

// What is left of pi/64 after the first two parts is about 2^-67 in size. This part holds the next
// 30 bits of it, again negative and again exact when multiplied by j below 2^23.
inline constexpr double sinStep3 = -0x1.9d9cceb800000p-67;

// The last part is a full 53-bit double, so j*sinStep4 rounds. Its rounding error is of order j *
// 2^-151, and the sum of the four parts differs from pi/64 only beyond this part's last bit.
inline constexpr double sinStep4 = -0x1.1fc8f8cbb5bf7p-98;

// This is pi/64 rounded to one double. It differs from sinStep1 in its low bits, because sinStep1
// is cut to 30 bits. Together with sinStepLo it gives pi/64 as an unevaluated sum of about 106
// bits, the form for double-double arithmetic rather than for exact products with j.
inline constexpr double sinStepHi = 0x1.921fb54442d18p-5;  // pi / 64 as hi + lo

// This is the remainder pi/64 - sinStepHi, about 2^-54 of hi and positive. So hi lies below pi/64,
// while sinStep1 lies above it.
inline constexpr double sinStepLo = 0x1.1a62633145c07p-59;

// sin(j pi/64) as hi + lo, j = 0 .. 127.

inline constexpr std::array<double, 256> sinOfStep = {
    0x0.0p+0, 0x0.0p+0,
    0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61,
    0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60,
    0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58,
    0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57,
    0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57,
    0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56,
    0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62,
    0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57,
    0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57,
    0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58,
    0x1.073879922ffeep-1, -0x1.a5a014347406cp-55,
    0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55,
    0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57,
    0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57,
    0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55,
    0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55,
    0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56,
    0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55,
    0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55,
    0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60,
    0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55,
    0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56,
    0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58,
    0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56,
    0x1.e212104f686e5p-1, -0x1.014c76c126527p-55,
    0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55,
    0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56,
    0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56,
    0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55,
    0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55,
    0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57,
    0x1.0000000000000p+0, 0x0.0p+0,
    0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57,
    0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55,
    0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55,
    0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56,
    0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56,
    0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55,
    0x1.e212104f686e5p-1, -0x1.014c76c126527p-55,
    0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56,
    0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58,
    0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56,
    0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55,
    0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60,
    0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55,
    0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55,
    0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56,
    0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55,
    0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55,
    0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57,
    0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57,
    0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55,
    0x1.073879922ffeep-1, -0x1.a5a014347406cp-55,
    0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58,
    0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57,
    0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57,
    0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62,
    0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56,
    0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57,
    0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57,
    0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58,
    0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60,
    0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61,
    0x0.0p+0, 0x0.0p+0,
    -0x1.91f65f10dd814p-5, 0x1.912bd0d569a90p-61,
    -0x1.917a6bc29b42cp-4, 0x1.e2718d26ed688p-60,
    -0x1.2c8106e8e613ap-3, -0x1.13000a89a11e0p-58,
    -0x1.8f8b83c69a60bp-3, 0x1.26d19b9ff8d82p-57,
    -0x1.f19f97b215f1bp-3, 0x1.42deef11da2c4p-57,
    -0x1.294062ed59f06p-2, 0x1.5d28da2c4612dp-56,
    -0x1.58f9a75ab1fddp-2, 0x1.efdc0d58cf620p-62,
    -0x1.87de2a6aea963p-2, 0x1.72cedd3d5a610p-57,
    -0x1.b5d1009e15cc0p-2, -0x1.5b362cb974183p-57,
    -0x1.e2b5d3806f63bp-2, -0x1.e0d891d3c6841p-58,
    -0x1.073879922ffeep-1, 0x1.a5a014347406cp-55,
    -0x1.1c73b39ae68c8p-1, -0x1.b25dd267f6600p-55,
    -0x1.30ff7fce17035p-1, 0x1.efcc626f74a6fp-57,
    -0x1.44cf325091dd6p-1, -0x1.8076a2cfdc6b3p-57,
    -0x1.57d69348ceca0p-1, 0x1.75720992bfbb2p-55,
    -0x1.6a09e667f3bcdp-1, 0x1.bdd3413b26456p-55,
    -0x1.7b5df226aafafp-1, 0x1.0f537acdf0ad7p-56,
    -0x1.8bc806b151741p-1, 0x1.2c5e12ed1336dp-55,
    -0x1.9b3e047f38741p-1, 0x1.30ee286712474p-55,
    -0x1.a9b66290ea1a3p-1, -0x1.9f630e8b6dac8p-60,
    -0x1.b728345196e3ep-1, 0x1.bc69f324e6d61p-55,
    -0x1.c38b2f180bdb1p-1, 0x1.6e0b1757c8d07p-56,
    -0x1.ced7af43cc773p-1, 0x1.e7b6bb5ab58aep-58,
    -0x1.d906bcf328d46p-1, -0x1.457e610231ac2p-56,
    -0x1.e212104f686e5p-1, 0x1.014c76c126527p-55,
    -0x1.e9f4156c62ddap-1, -0x1.760b1e2e3f81ep-55,
    -0x1.f0a7efb9230d7p-1, -0x1.52c7adc6b4989p-56,
    -0x1.f6297cff75cb0p-1, -0x1.562172a361fd3p-56,
    -0x1.fa7557f08a517p-1, 0x1.7a0a8ca13571fp-55,
    -0x1.fd88da3d12526p-1, 0x1.87df6378811c7p-55,
    -0x1.ff621e3796d7ep-1, 0x1.c57bc2e24aa15p-57,
    -0x1.0000000000000p+0, 0x0.0p+0,
    -0x1.ff621e3796d7ep-1, 0x1.c57bc2e24aa15p-57,
    -0x1.fd88da3d12526p-1, 0x1.87df6378811c7p-55,
    -0x1.fa7557f08a517p-1, 0x1.7a0a8ca13571fp-55,
    -0x1.f6297cff75cb0p-1, -0x1.562172a361fd3p-56,
    -0x1.f0a7efb9230d7p-1, -0x1.52c7adc6b4989p-56,
    -0x1.e9f4156c62ddap-1, -0x1.760b1e2e3f81ep-55,
    -0x1.e212104f686e5p-1, 0x1.014c76c126527p-55,
    -0x1.d906bcf328d46p-1, -0x1.457e610231ac2p-56,
    -0x1.ced7af43cc773p-1, 0x1.e7b6bb5ab58aep-58,
    -0x1.c38b2f180bdb1p-1, 0x1.6e0b1757c8d07p-56,
    -0x1.b728345196e3ep-1, 0x1.bc69f324e6d61p-55,
    -0x1.a9b66290ea1a3p-1, -0x1.9f630e8b6dac8p-60,
    -0x1.9b3e047f38741p-1, 0x1.30ee286712474p-55,
    -0x1.8bc806b151741p-1, 0x1.2c5e12ed1336dp-55,
    -0x1.7b5df226aafafp-1, 0x1.0f537acdf0ad7p-56,
    -0x1.6a09e667f3bcdp-1, 0x1.bdd3413b26456p-55,
    -0x1.57d69348ceca0p-1, 0x1.75720992bfbb2p-55,
    -0x1.44cf325091dd6p-1, -0x1.8076a2cfdc6b3p-57,
    -0x1.30ff7fce17035p-1, 0x1.efcc626f74a6fp-57,
    -0x1.1c73b39ae68c8p-1, -0x1.b25dd267f6600p-55,
    -0x1.073879922ffeep-1, 0x1.a5a014347406cp-55,
    -0x1.e2b5d3806f63bp-2, -0x1.e0d891d3c6841p-58,
    -0x1.b5d1009e15cc0p-2, -0x1.5b362cb974183p-57,
    -0x1.87de2a6aea963p-2, 0x1.72cedd3d5a610p-57,
    -0x1.58f9a75ab1fddp-2, 0x1.efdc0d58cf620p-62,
    -0x1.294062ed59f06p-2, 0x1.5d28da2c4612dp-56,
    -0x1.f19f97b215f1bp-3, 0x1.42deef11da2c4p-57,
    -0x1.8f8b83c69a60bp-3, 0x1.26d19b9ff8d82p-57,
    -0x1.2c8106e8e613ap-3, -0x1.13000a89a11e0p-58,
    -0x1.917a6bc29b42cp-4, 0x1.e2718d26ed688p-60,
    -0x1.91f65f10dd814p-5, 0x1.912bd0d569a90p-61,
};

// sin(r) - r = r^3 (-1/3! + r^2/5! - r^4/7! + r^6/9!).

inline constexpr std::array<double, 4> sinCoefficients = {
    -0x1.5555555555555p-3, 0x1.1111111111111p-7, -0x1.a01a01a01a01ap-13, 0x1.71de3a556c734p-19,
};

// cos(r) - 1 = r^2 (-1/2! + r^2/4! - r^4/6! + r^6/8!).

inline constexpr std::array<double, 4> cosCoefficients = {
    -0x1.0000000000000p-1, 0x1.5555555555555p-5, -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
};

// 64/pi in pieces of 24 bits: the integer part, then piece k times 2^(-24 k).

inline constexpr std::array<double, 60> sinInversePieces = {
    20.0, 6238317.0, 13224066.0, 10829700.0, 15399486.0, 10918840.0,
    1797202.0, 11741064.0, 7473215.0, 13249653.0, 8116088.0, 11286244.0,
    9291592.0, 4831836.0, 51493.0, 14500154.0, 3294111.0, 12828003.0,
    9839924.0, 15195408.0, 4636325.0, 14117008.0, 10302350.0, 317067.0,
    15714343.0, 3291847.0, 3172967.0, 4101008.0, 9171319.0, 12526855.0,
    6553362.0, 16776128.0, 11731453.0, 15065649.0, 7029069.0, 10743206.0,
    13621732.0, 16343350.0, 15329479.0, 15520715.0, 16598446.0, 10811224.0,
    16612542.0, 3106720.0, 15154929.0, 4870749.0, 5078891.0, 16131057.0,
    11247882.0, 12609032.0, 14651245.0, 7699993.0, 16221203.0, 6194883.0,
    11877490.0, 2894812.0, 12804364.0, 11743403.0, 14849037.0, 528831.0,
};

}  // namespace korva::elementary
