/*
 * Holds the worksheet functions as one X-macro, KORVA_WORKSHEET_FUNCTIONS. It takes two macro
 * names and expands each row through ONE for a single-state function or TWO for a two-state one.
 * Each consumer supplies its own pair, for example declarations, table rows or counters. Adding a
 * row therefore adds the function wherever the list is expanded, and a C++ function of that name
 * must then exist. Row order is also the index order of the built table that the exports read, so
 * inserting or reordering rows shifts every later index. Names and quantities are bare tokens,
 * pasted into function names, strings and Quantity:: enumerators, while help and description are
 * string literals.
 */
#pragma once

#include "units/unit_systems.h"

// The worksheet functions, in registration order: the one list from
// which the exports, the registration table, korva-host, the Calc extension,
// the Python module, the function reference, the fuzz targets, the bench and
// the tests' lists are made. Each row gives the name (exported and shown), the
// help the function wizard shows, a sentence for the reference, the result's
// quantity, then for each state argument its name, help and quantity. Every
// function takes the unit-system code `units` last. A quantity names the unit
// of the caller's unit system that a value is given in.
//
//   ONE(name, help, description, result, a, help of a, quantity of a)
//   TWO(name, help, description, result, a, help of a, quantity of a, b, help of b, quantity of b)
// clang-format off
#define KORVA_WORKSHEET_FUNCTIONS(ONE, TWO)                                                               \
    ONE(Psat, "saturation pressure",                                                                      \
        "Vapour pressure at Ts, from the vapour-pressure correlation. Below the triple point the "        \
        "triple-point pressure, above the critical point the critical pressure.",                         \
        Pressure, Ts, "saturation temperature", Temperature)                                              \
    ONE(Tsat, "saturation temperature",                                                                   \
        "Saturation temperature at Ps, the vapour-pressure correlation solved by bisection. At or "       \
        "below the triple-point pressure 165 K, at or above the critical pressure 441.81 K.",             \
        Temperature, Ps, "saturation pressure", Pressure)                                                 \
    ONE(Vf, "specific volume of saturated liquid",                                                        \
        "Specific volume of saturated liquid at Ts, from the liquid-density correlation; Ts is held "     \
        "to 165-441.81 K.",                                                                               \
        SpecificVolumeOfMolarDensity, Ts, "saturation temperature", Temperature)                          \
    ONE(Vg, "specific volume of saturated vapor",                                                         \
        "Specific volume of saturated vapour at Ts, from the vapour-density correlation; Ts is held "     \
        "to 165-441.81 K.",                                                                               \
        SpecificVolumeOfMolarDensity, Ts, "saturation temperature", Temperature)                          \
    ONE(Hf, "enthalpy of saturated liquid",                                                               \
        "Specific enthalpy of saturated liquid at Ts: the equation of state at the correlated liquid "    \
        "density; Ts is held to 165-441.81 K.",                                                           \
        Enthalpy, Ts, "saturation temperature", Temperature)                                              \
    ONE(Hg, "enthalpy of saturated vapor",                                                                \
        "Specific enthalpy of saturated vapour at Ts: the equation of state at the correlated vapour "    \
        "density; Ts is held to 165-441.81 K.",                                                           \
        Enthalpy, Ts, "saturation temperature", Temperature)                                              \
    ONE(Sf, "entropy of saturated liquid",                                                                \
        "Specific entropy of saturated liquid at Ts: the equation of state at the correlated liquid "     \
        "density; Ts is held to 165-441.81 K.",                                                           \
        Entropy, Ts, "saturation temperature", Temperature)                                               \
    ONE(Sg, "entropy of saturated vapor",                                                                 \
        "Specific entropy of saturated vapour at Ts: the equation of state at the correlated vapour "     \
        "density; Ts is held to 165-441.81 K.",                                                           \
        Entropy, Ts, "saturation temperature", Temperature)                                               \
    TWO(PofTV, "pressure",                                                                                \
        "Pressure at temperature T and specific volume V, straight from the equation of state.",          \
        Pressure, T, "temperature", Temperature, V, "specific volume", SpecificVolumeOfMolarDensity)      \
    TWO(VofTP, "specific volume",                                                                         \
        "Specific volume at T and P. The phase follows from P against the vapour pressure: liquid "       \
        "above it, vapour at or below it, supercritical above the critical temperature.",                 \
        SpecificVolumeOfMolarDensity, T, "temperature", Temperature, P, "pressure", Pressure)             \
    TWO(HofTV, "enthalpy",                                                                                \
        "Specific enthalpy at temperature T and specific volume V, straight from the equation of state.", \
        Enthalpy, T, "temperature", Temperature, V, "specific volume", SpecificVolumeOfMolarDensity)      \
    TWO(HofTP, "enthalpy",                                                                                \
        "Specific enthalpy at T and P, at the density VofTP finds.",                                      \
        Enthalpy, T, "temperature", Temperature, P, "pressure", Pressure)                                 \
    TWO(SofTV, "entropy",                                                                                 \
        "Specific entropy at temperature T and specific volume V, straight from the equation of state.",  \
        Entropy, T, "temperature", Temperature, V, "specific volume", SpecificVolumeOfMolarDensity)       \
    TWO(SofTP, "entropy",                                                                                 \
        "Specific entropy at T and P, at the density VofTP finds.",                                       \
        Entropy, T, "temperature", Temperature, P, "pressure", Pressure)                                  \
    TWO(TofPH, "temperature",                                                                             \
        "Temperature at pressure P and specific enthalpy H, by bisection between 165 K and 1104.525 K; "  \
        "between saturated liquid and vapour the saturation temperature. Above 50 MPa or below zero "     \
        "enthalpy 165 K; above 1500 kJ/kg 1104.525 K.",                                                   \
        Temperature, P, "pressure", Pressure, H, "enthalpy", Enthalpy)                                    \
    TWO(TofPS, "temperature",                                                                             \
        "Temperature at pressure P and specific entropy S, by bisection between 165 K and 1104.525 K; "   \
        "between saturated liquid and vapour the saturation temperature. Above 50 MPa or below zero "     \
        "entropy 165 K; above 5 kJ/(kg K) 1104.525 K.",                                                   \
        Temperature, P, "pressure", Pressure, S, "entropy", Entropy)                                      \
    TWO(HofPS, "enthalpy",                                                                                \
        "Specific enthalpy at pressure P and specific entropy S: at the temperature TofPS finds, or "     \
        "between saturated liquid and vapour the mixture at the quality S gives.",                        \
        Enthalpy, P, "pressure", Pressure, S, "entropy", Entropy)                                         \
    TWO(ZofTV, "compressibility",                                                                         \
        "Compressibility factor Z = P v / (R T) at temperature T and specific volume V; dimensionless.",  \
        CompressibilityFactor, T, "temperature", Temperature, V, "specific volume",                       \
        SpecificVolumeOfMolarDensity)                                                                     \
    TWO(ZofTP, "compressibility",                                                                         \
        "Compressibility factor at T and P, at the density VofTP finds; dimensionless.",                  \
        CompressibilityFactor, T, "temperature", Temperature, P, "pressure", Pressure)
// clang-format on

// How many functions the list holds: each row adds one.
#define KORVA_COUNT_FUNCTION(...) +1  // NOLINT(bugprone-macro-parentheses): a term of the sum
// Both macro arguments are the counter, so every row, ONE or TWO, expands to +1 after the leading
// 0. The nineteen rows give 0 +1 ... +1 = 19. The variadic form lets one macro accept both the
// seven arguments of a ONE row and the ten of a TWO row.
inline constexpr int worksheetFunctionCount =
    0 KORVA_WORKSHEET_FUNCTIONS(KORVA_COUNT_FUNCTION, KORVA_COUNT_FUNCTION);
#undef KORVA_COUNT_FUNCTION

// The argument every function takes last.
#define KORVA_UNITS_ARGUMENT_NAME "units"
// Adjacent string literals concatenate into one literal, "units (" followed by the unit-code text
// and ")". KORVA_UNIT_CODES_TEXT must therefore expand to a string literal for this to compile.
#define KORVA_UNITS_ARGUMENT_HELP "units (" KORVA_UNIT_CODES_TEXT ")"
