#pragma once

#include "korva.h"
#include "worksheet/property_functions.h"

namespace korva::capi {

// The C outcome codes are the core's outcomes, in its order, followed by the
// two only the C interface can meet (its pointers and counts).
inline int outcomeCode(Outcome outcome) { return static_cast<int>(outcome); }

static_assert(KORVA_OK == static_cast<int>(Outcome::ok));
static_assert(KORVA_EXTRAPOLATED == static_cast<int>(Outcome::extrapolated));
static_assert(KORVA_NOT_FINITE == static_cast<int>(Outcome::notFinite));
static_assert(KORVA_OUTSIDE_RANGE == static_cast<int>(Outcome::outsideRange));
static_assert(KORVA_NO_SOLUTION == static_cast<int>(Outcome::noSolution));
static_assert(KORVA_NOT_DEFINED == static_cast<int>(Outcome::notDefined));
static_assert(KORVA_UNKNOWN_PROPERTY == static_cast<int>(Outcome::unknownProperty));
static_assert(KORVA_UNKNOWN_INPUT_PAIR == static_cast<int>(Outcome::unknownInputPair));
static_assert(KORVA_NULL_POINTER == static_cast<int>(Outcome::unknownInputPair) + 1,
              "a new core outcome needs its C code before KORVA_NULL_POINTER's, and a major version");

// The header's codes are the lists' order.
#define KORVA_CHECK_PROPERTY_CODE(name, ...) \
    static_assert(KORVA_PROPERTY_##name == static_cast<int>(Property::name));
KORVA_PROPERTIES(KORVA_CHECK_PROPERTY_CODE)
#undef KORVA_CHECK_PROPERTY_CODE
#define KORVA_CHECK_PAIR_CODE(first, second, ...) \
    static_assert(KORVA_PAIR_##first##second == static_cast<int>(InputPair::first##second));
KORVA_INPUT_PAIRS(KORVA_CHECK_PAIR_CODE)
#undef KORVA_CHECK_PAIR_CODE
static_assert(KORVA_PROPERTY_COUNT == propertyList.size());
static_assert(KORVA_PAIR_COUNT == inputPairList.size());
static_assert(sizeof(int) == 4, "the unit code is the core's 32-bit UnitSystem");

}  // namespace korva::capi
