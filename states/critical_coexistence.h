#pragma once

#include <array>

// Written by tests/accuracy/write_critical_coexistence.cpp; do not edit.
// The equation's phase equilibrium at T = Tc - d for 0 < d <= span_K, Tc its
// own critical temperature (states/critical_point.h) and densities molar
// (mol/dm3): (rhoL - rhoV)^2 = d W(d), (rhoL + rhoV)/2 - rhoc = d M(d) and
// pc - psat = d P(d) (kPa), each polynomial's coefficients lowest first.
namespace korva::CriticalCoexistence {
inline constexpr int terms = 10;
inline constexpr double span_K = 0.0025000000000000001;
// What the double nearest Tc leaves out: Tc - T is (T_K - T) + TLow_K.
inline constexpr double TLow_K = 1.4402478529382865e-14;
// clang-format off
inline constexpr std::array<double, terms> widthSquared = {
    5.5920333347710542,
    -165.56737447277868,
    9971.9250769172049,
    -736755.43888936657,
    59732590.21804253,
    -5067302453.3741198,
    435558307521.15881,
    -36044047614952.852,
    2512668740386900,
    -1.0377340525703342e+17,
};
inline constexpr std::array<double, terms> middle = {
    -0.24355425203007883,
    25.038449466782442,
    -2603.1600499398464,
    278984.20557139727,
    -30417126.123341534,
    3342064499.4694042,
    -364068150872.60803,
    37232849898464.766,
    -3073859985796049.5,
    1.4275235748918635e+17,
};
inline constexpr std::array<double, terms> pressureDrop = {
    35.498933867028818,
    -4.7862321707957811,
    194.12760049531812,
    -13476.029619697094,
    1094782.4287697983,
    -96275108.833038181,
    8800784562.2785759,
    -787465661877.32947,
    59321192312244.312,
    -2605384985164861.5,
};
// clang-format on
}  // namespace korva::CriticalCoexistence
