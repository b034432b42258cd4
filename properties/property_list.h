#pragma once

// The property functions: every property of the converged engine and of the
// transport correlations, from any usual pair of inputs. This is the one
// list from which the companion add-in's exports and registration, korva-host,
// the Calc extension, the Python module, the reference, the fuzz seeds and the
// tests' lists are made. A new property is a row here and a field of the
// engine's State or Transport; a new input pair is a row here and a routine
// in the engine.
//
// (d rho/d p) at constant T is not a row: it is D times Kappa exactly.
//
// Each property row gives the name (the spreadsheet function is the name
// followed by "Of", the Python key is the name), the help the function wizard
// shows, a sentence for the reference, the quantity of its unit, and where the
// engine keeps it.
//
//   PROPERTY(name, help, description, quantity, source)
//
// The grammar, as scripts/property_list.py reads it too: name and quantity
// are bare words (quantity an enumerator of Quantity); help and description
// are texts in quotes, adjacent texts joined; source is one of
//   state.FIELD            a field of the engine's State
//   transport.FIELD        a field of Transport: the transport correlations
//                          run only for a property whose source starts so
//   function(state)        a function of the State, one name, one argument
// and nothing else: an expression (state.h - state.p * state.v) is not read;
// write it as a function of the state in states/.
//
// Each input row gives the letter, the help and the quantity of one input.
//
//   INPUT(letter, help, quantity)
//
// Each input pair names two inputs; its text code is their letters, in
// either order (the arguments follow the code's order), in any case. Where
// (T, H) has two states, the pair answers the less dense one (see
// docs/states.md).
//
//   PAIR(first, second, state function)
// clang-format off
#define KORVA_PROPERTIES(PROPERTY)                                                                        \
    PROPERTY(T, "temperature", "Temperature.", Temperature, state.T)                                      \
    PROPERTY(P, "pressure", "Pressure (absolute, or gauge in the psig system).", Pressure, state.p)        \
    PROPERTY(D, "density", "Density; of the mixture in the two-phase region.", Density, state.rho)         \
    PROPERTY(V, "specific volume", "Specific volume; of the mixture in the two-phase region.",            \
             SpecificVolumeOfMolarDensity, state.v)                                                       \
    PROPERTY(H, "specific enthalpy", "Specific enthalpy, on the worksheet functions' reference.",          \
             Enthalpy, state.h)                                                                           \
    PROPERTY(S, "specific entropy", "Specific entropy, on the worksheet functions' reference.",            \
             Entropy, state.s)                                                                            \
    PROPERTY(U, "specific internal energy", "Specific internal energy h - p v.", Enthalpy, state.u)        \
    PROPERTY(G, "specific Gibbs energy", "Specific Gibbs energy h - T s.", Enthalpy, state.g)               \
    PROPERTY(Cp, "isobaric heat capacity", "Isobaric specific heat capacity; single phase or a "           \
             "saturated phase only.", Entropy, state.cp)                                                   \
    PROPERTY(Cv, "isochoric heat capacity", "Isochoric specific heat capacity; single phase or a "         \
             "saturated phase only.", Entropy, state.cv)                                                   \
    PROPERTY(W, "speed of sound", "Speed of sound; single phase or a saturated phase only.",               \
             SpeedOfSound, state.w)                                                                        \
    PROPERTY(Z, "compressibility factor", "Compressibility factor Z = p v / (R T); single phase or a "      \
             "saturated phase only.", CompressibilityFactor, state.Z)                                      \
    PROPERTY(X, "vapour mass fraction", "Vapour mass fraction (quality), 0 to 1; on the saturation line "   \
             "and in the two-phase region only.", Fraction, state.x)                                       \
    PROPERTY(JT, "Joule-Thomson coefficient", "Joule-Thomson coefficient (dT/dp) at constant h, in "       \
             "temperature difference per pressure unit; single phase or a saturated phase only.",          \
             JouleThomson, state.jouleThomson)                                                             \
    PROPERTY(Kappa, "isothermal compressibility", "Isothermal compressibility -(1/v)(dv/dp) at "           \
             "constant T, per pressure unit; single phase or a saturated phase only.",                     \
             PerPressure, state.compressibility)                                                           \
    PROPERTY(Beta, "isobaric expansivity", "Isobaric expansivity (1/v)(dv/dT) at constant p, per degree; " \
             "single phase or a saturated phase only.", PerTemperature, state.expansivity)                 \
    PROPERTY(Gamma, "isentropic exponent", "Isentropic exponent w^2 rho / p, -(v/p)(dp/dv) at constant "  \
             "s (cp/cv for an ideal gas); single phase or a saturated phase only.", Fraction,              \
             state.isentropicExponent)                                                                     \
    PROPERTY(Mu, "viscosity", "Dynamic viscosity; single phase or a saturated phase only.",                \
             Viscosity, transport.eta)                                                                     \
    PROPERTY(Nu, "kinematic viscosity", "Kinematic viscosity mu / rho; single phase or a saturated phase " \
             "only.", Diffusivity, transport.kinematicViscosity)                                           \
    PROPERTY(Lambda, "thermal conductivity", "Thermal conductivity, critical enhancement included; single " \
             "phase or a saturated phase only.", Conductivity, transport.lambda)                           \
    PROPERTY(Alpha, "thermal diffusivity", "Thermal diffusivity lambda / (rho cp); single phase or a "     \
             "saturated phase only.", Diffusivity, transport.thermalDiffusivity)                           \
    PROPERTY(Pr, "Prandtl number", "Prandtl number cp mu / lambda; single phase or a saturated phase "     \
             "only.", Fraction, transport.prandtl)                                                         \
    PROPERTY(Sigma, "surface tension", "Surface tension at the state's temperature; on the saturation "   \
             "line and in the two-phase region only, up to the critical temperature.", SurfaceTension,     \
             transport.sigma)                                                                              \
    PROPERTY(FundamentalDerivative, "fundamental derivative of gas dynamics", "Fundamental derivative of " \
             "gas dynamics 1 + (rho/w)(dw/drho) at constant s, whether sound waves steepen (above 0) or "   \
             "spread; single phase or a saturated phase only.", Fraction, fundamentalDerivativeOf(state)) \
    PROPERTY(PressureDensityCurvature, "(d2p/drho2) at constant temperature", "Second derivative of "     \
             "pressure with respect to density at constant T, in pressure per density squared; single "   \
             "phase or a saturated phase only.", PressurePerDensitySquared,                               \
             pressureDensityCurvatureOf(state))                                                           \
    PROPERTY(PressureTemperatureCurvature, "(d2p/dT2) at constant density", "Second derivative of "       \
             "pressure with respect to temperature at constant density, in pressure per temperature "     \
             "difference squared; single phase or a saturated phase only.", PressurePerTemperatureSquared, \
             pressureTemperatureCurvatureOf(state))

#define KORVA_INPUTS(INPUT)                                                                               \
    INPUT(T, "temperature", Temperature)                                                                  \
    INPUT(P, "pressure", Pressure)                                                                        \
    INPUT(D, "density", Density)                                                                          \
    INPUT(V, "specific volume", SpecificVolumeOfMolarDensity)                                             \
    INPUT(H, "specific enthalpy", Enthalpy)                                                               \
    INPUT(S, "specific entropy", Entropy)                                                                 \
    INPUT(X, "vapour mass fraction (0-1)", Fraction)                                                       \
    INPUT(U, "specific internal energy", Enthalpy)

#define KORVA_INPUT_PAIRS(PAIR)                                                                           \
    PAIR(T, P, stateOfTP)                                                                                 \
    PAIR(T, D, stateOfTD)                                                                                 \
    PAIR(T, V, stateOfTV)                                                                                 \
    PAIR(P, H, stateOfPH)                                                                                 \
    PAIR(P, S, stateOfPS)                                                                                 \
    PAIR(T, X, stateOfTX)                                                                                 \
    PAIR(P, X, stateOfPX)                                                                                 \
    PAIR(H, S, stateOfHS)                                                                                 \
    PAIR(T, H, stateOfTH)                                                                                 \
    PAIR(T, S, stateOfTS)                                                                                 \
    PAIR(P, D, stateOfPD)                                                                                 \
    PAIR(D, U, stateOfDU)                                                                                 \
    PAIR(D, H, stateOfDH)                                                                                 \
    PAIR(D, S, stateOfDS)
// clang-format on

// The function that takes the output and both inputs by name, and the
// arguments of the property functions and of that one, as the function
// wizard shows them.
#define KORVA_GENERAL_FUNCTION_NAME "PropertyOf"
#define KORVA_GENERAL_FUNCTION_HELP "any property from two named inputs"
// The function that says why PropertyOf with the same arguments has no number.
#define KORVA_REASON_FUNCTION_NAME "ReasonOf"
#define KORVA_REASON_FUNCTION_HELP "why PropertyOf with these arguments answers an error value; empty when it answers a number"
#define KORVA_PROPERTY_FUNCTION_SUFFIX "Of"
#define KORVA_PAIR_ARGUMENT_NAME "inputs"
// The pairs' codes as one text, "TP, TD, ..., DS, ", for the texts that name them all.
#define KORVA_PAIR_CODE_TEXT(first, second, function) #first #second ", "
#define KORVA_PAIR_CODES_TEXT KORVA_INPUT_PAIRS(KORVA_PAIR_CODE_TEXT)
#define KORVA_PAIR_ARGUMENT_HELP "input pair: " KORVA_PAIR_CODES_TEXT "either order"
#define KORVA_FIRST_ARGUMENT_NAME "a"
#define KORVA_FIRST_ARGUMENT_HELP "first input, as the pair names it"
#define KORVA_SECOND_ARGUMENT_NAME "b"
#define KORVA_SECOND_ARGUMENT_HELP "second input, as the pair names it"
#define KORVA_OUTPUT_ARGUMENT_NAME "output"
#define KORVA_OUTPUT_ARGUMENT_HELP "property to answer, by name: a property function's name without Of, e.g. Cp"
#define KORVA_FIRST_INPUT_ARGUMENT_NAME "input1"
#define KORVA_FIRST_INPUT_ARGUMENT_HELP "first input's letter: T, P, D, V, H, S, X or U"
#define KORVA_FIRST_VALUE_ARGUMENT_NAME "value1"
#define KORVA_FIRST_VALUE_ARGUMENT_HELP "value of the first input"
#define KORVA_SECOND_INPUT_ARGUMENT_NAME "input2"
#define KORVA_SECOND_INPUT_ARGUMENT_HELP "second input's letter, the two forming an " KORVA_PAIR_ARGUMENT_HELP
#define KORVA_SECOND_VALUE_ARGUMENT_NAME "value2"
#define KORVA_SECOND_VALUE_ARGUMENT_HELP "value of the second input"

// The function answering a partial derivative (da/db) at constant c of the
// state at two inputs, its code's argument, and the code's letters: the
// state's variables in the engine's order (states/partial_derivatives.h).
#define KORVA_DERIVATIVE_FUNCTION_NAME "DerivativeOf"
#define KORVA_DERIVATIVE_FUNCTION_HELP "a partial derivative (da/db) at constant c of the state at two inputs"
#define KORVA_DERIVATIVE_ARGUMENT_NAME "derivative"
#define KORVA_DERIVATIVE_ARGUMENT_HELP "three letters of T, P, D, V, H, S, U, G, X: of, with respect to, held constant; DPH is (dD/dP) at constant H"
#define KORVA_DERIVATIVE_LETTERS "TPDVHSUGX"
