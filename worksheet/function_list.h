#pragma once

// The nineteen worksheet functions, in registration order: the one list from
// which the exports, the registration table, korva-host, the Calc extension,
// the Python module, the fuzz targets, the bench and the tests' lists are
// made. Each row gives the name (exported and shown), the help, the result's
// quantity, then for each state argument its name, help and quantity. Every
// function takes the unit-system code `units` last. A quantity names the
// unit of the caller's unit system that a value is given in.
//
//   ONE(name, help, result, a, help of a, quantity of a)
//   TWO(name, help, result, a, help of a, quantity of a, b, help of b, quantity of b)
// clang-format off
#define KORVA_WORKSHEET_FUNCTIONS(ONE, TWO)                                                                   \
    ONE(Psat, "saturation pressure", Pressure, Ts, "saturation temperature", Temperature)                     \
    ONE(Tsat, "saturation temperature", Temperature, Ps, "saturation pressure", Pressure)                     \
    ONE(Vf, "specific volume of saturated liquid", Volume, Ts, "saturation temperature", Temperature)        \
    ONE(Vg, "specific volume of saturated vapor", Volume, Ts, "saturation temperature", Temperature)         \
    ONE(Hf, "enthalpy of saturated liquid", Enthalpy, Ts, "saturation temperature", Temperature)             \
    ONE(Hg, "enthalpy of saturated vapor", Enthalpy, Ts, "saturation temperature", Temperature)              \
    ONE(Sf, "entropy of saturated liquid", Entropy, Ts, "saturation temperature", Temperature)               \
    ONE(Sg, "entropy of saturated vapor", Entropy, Ts, "saturation temperature", Temperature)                \
    TWO(PofTV, "pressure", Pressure, T, "temperature", Temperature, V, "specific volume", Volume)             \
    TWO(VofTP, "specific volume", Volume, T, "temperature", Temperature, P, "pressure", Pressure)             \
    TWO(HofTV, "enthalpy", Enthalpy, T, "temperature", Temperature, V, "specific volume", Volume)             \
    TWO(HofTP, "enthalpy", Enthalpy, T, "temperature", Temperature, P, "pressure", Pressure)                  \
    TWO(SofTV, "entropy", Entropy, T, "temperature", Temperature, V, "specific volume", Volume)               \
    TWO(SofTP, "entropy", Entropy, T, "temperature", Temperature, P, "pressure", Pressure)                    \
    TWO(TofPH, "temperature", Temperature, P, "pressure", Pressure, H, "enthalpy", Enthalpy)                  \
    TWO(TofPS, "temperature", Temperature, P, "pressure", Pressure, S, "entropy", Entropy)                    \
    TWO(HofPS, "enthalpy", Enthalpy, P, "pressure", Pressure, S, "entropy", Entropy)                          \
    TWO(ZofTV, "compressibility", Compressibility, T, "temperature", Temperature, V, "specific volume", Volume) \
    TWO(ZofTP, "compressibility", Compressibility, T, "temperature", Temperature, P, "pressure", Pressure)
// clang-format on

#define KORVA_COUNT_FUNCTION(...) +1
// How many functions the list holds.
inline constexpr int worksheetFunctionCount =
    0 KORVA_WORKSHEET_FUNCTIONS(KORVA_COUNT_FUNCTION, KORVA_COUNT_FUNCTION);
#undef KORVA_COUNT_FUNCTION

// The argument every function takes last.
#define KORVA_UNITS_ARGUMENT_NAME "units"
#define KORVA_UNITS_ARGUMENT_HELP "units (0-7)"
