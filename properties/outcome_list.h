#pragma once

#include "properties/property_list.h"
#include "units/unit_systems.h"

// Why a call answers what it answers: the one list of outcomes, in the order
// of their codes. From it come the core's Outcome, its names and sentences,
// the spreadsheets' error values, korva.h's korva_outcome, the Fortran
// module's constants, Python's korva.Outcome and the JavaScript API's names.
// A new outcome is a row at the end: the codes before it are every host's
// stored answers.
//
//   OUTCOME(name, constant, error value, sentence)
//
// name is the core's enumerator and the JavaScript name; constant follows
// KORVA_ in C and Fortran and is Python's name; the error value is what a
// spreadsheet shows: None with a number, Value (#VALUE!) when the call
// itself is wrong, Num (#NUM!) when the fluid has no such number. Only ok
// and extrapolated come with a number. nullPointer and badArgument are met
// only through the C interface's pointers and counts.
// clang-format off
#define KORVA_OUTCOMES(OUTCOME)                                                                          \
    OUTCOME(ok, OK, None, "ok")                                                                          \
    OUTCOME(extrapolated, EXTRAPOLATED, None, "extrapolated: beyond the equation's published range "    \
            "(above 500 K or denser than 6.24 mol/dm3); the number is the equation's, with unknown "    \
            "uncertainty")                                                                               \
    OUTCOME(notFinite, NOT_FINITE, Value, "an input is not a finite number")                            \
    OUTCOME(outsideRange, OUTSIDE_RANGE, Num, "outside the range: an input, or the state the two "      \
            "inputs give, lies outside 165-1000 K and 1e-20 kPa to 50 MPa, a vapour mass fraction "     \
            "outside 0 to 1, or saturation was asked at or above the critical point")                   \
    OUTCOME(noSolution, NO_SOLUTION, Num, "no state of the fluid has these two inputs")                  \
    OUTCOME(notDefined, NOT_DEFINED, Num, "not defined at this state: heat capacities, speed of sound " \
            "and transport properties need a single phase or a saturated phase, the vapour mass "       \
            "fraction and the surface tension need the saturation line or the two-phase region")        \
    OUTCOME(unknownProperty, UNKNOWN_PROPERTY, Value, "unknown property name: use a property "          \
            "function's name without Of, such as T, H, Cp, Mu or Lambda (the function reference lists " \
            "them all)")                                                                                 \
    OUTCOME(unknownInputPair, UNKNOWN_INPUT_PAIR, Value, "unknown input pair: use one of "             \
            KORVA_PAIR_CODES_TEXT "the two inputs in either order")                                    \
    OUTCOME(nullPointer, NULL_POINTER, Value, "a pointer the call reads or writes through is NULL: "  \
            "pass the address of the value, array or text")                                             \
    OUTCOME(badArgument, BAD_ARGUMENT, Value, "a count no call can serve: the thread count must be 0 "  \
            "(every core) or more, and n times the properties per state must fit in memory")            \
    OUTCOME(unknownUnitSystem, UNKNOWN_UNIT_SYSTEM, Value, "unknown unit system: the unit code must be " \
            "a whole number from 0 to " KORVA_LAST_UNIT_CODE_TEXT ", one of the eight unit systems")
// clang-format on
