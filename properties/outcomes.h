#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "properties/outcome_list.h"

namespace korva {

// Why a property function answers what it answers (properties/outcome_list.h).
// Only `ok` and `extrapolated` come with a number; every other outcome with NaN.
#define KORVA_OUTCOME_ENUMERATOR(name, ...) name,
enum class Outcome : std::uint8_t { KORVA_OUTCOMES(KORVA_OUTCOME_ENUMERATOR) };
#undef KORVA_OUTCOME_ENUMERATOR

// What a spreadsheet shows for an outcome: a number, #VALUE! (the call itself
// is wrong) or #NUM! (the fluid has no such number).
enum class OutcomeError : std::uint8_t { None, Value, Num };

struct OutcomeInfo {
    Outcome outcome;
    const char* name;      // the enumerator's own name, as JavaScript names it
    const char* constant;  // after KORVA_ in C and Fortran; Python's name
    OutcomeError error;
    const char* text;      // the sentence a host shows when it has no more than the outcome
};

#define KORVA_OUTCOME_ROW(name, constant, error, text) \
    OutcomeInfo{Outcome::name, #name, #constant, OutcomeError::error, text},
inline constexpr std::array outcomeList = {KORVA_OUTCOMES(KORVA_OUTCOME_ROW)};
#undef KORVA_OUTCOME_ROW

// The row of an outcome code, or nullptr past the list.
inline constexpr const OutcomeInfo* outcomeInfoOf(int code) {
    return code >= 0 && static_cast<std::size_t>(code) < outcomeList.size()
               ? &outcomeList[static_cast<std::size_t>(code)]
               : nullptr;
}

// A sentence a host can show for an outcome, when it has no more than the
// outcome; properties/outcome_reasons.h composes the one that names the cause.
const char* outcomeText(Outcome outcome);

// The enumerator's own name ("noSolution"), for hosts whose callers test an
// outcome by name; nullptr for a value past the last.
const char* outcomeName(Outcome outcome);

// What made an outcome, beyond its kind: which input or which limit, or why
// a state has no such property. Carried beside the outcome so that one
// function (reasonText) can say it in the caller's units.
enum class Cause : std::uint8_t {
    none,
    firstNotFinite,
    secondNotFinite,
    temperatureBelowRange,        // an input temperature below 165 K
    temperatureAboveRange,        // above 1000 K
    pressureBelowRange,           // an input pressure below 1e-20 kPa (zero, negative)
    pressureAboveRange,           // above 50 MPa
    fractionOutside,              // x outside 0 to 1
    densityNotPositive,           // a density or volume not above zero
    temperatureNotBelowCritical,  // saturation asked at or above Tc
    pressureNotBelowCritical,     // saturation asked at or above the critical pressure
    pressureBelowTriplePoint,     // saturation asked below the vapour pressure at 165 K
    statePressureAboveRange,      // (T, rho) whose pressure is above 50 MPa
    statePressureBelowRange,      // (T, rho) whose pressure is below 1e-20 kPa
    stateColderThanRange,         // (p, h) or (p, s) of a state below 165 K
    stateHotterThanRange,         // (p, h) or (p, s) of a state above 1000 K
    stateOutsideRange,            // the state lies outside the range, no single limit to name
    entropyBelowEveryState,       // (h, s) with s below every state's entropy
    noStableState,                // no stable state of the equation has the inputs
    twoPhaseMixture,              // a one-phase property asked of a mixture (cp at x = 0.5)
    notOnSaturation,              // x or the surface tension asked of a single phase
    criticalPoint,                // cp and its kin where (dp/drho)_T vanishes: at the critical point
    unknownProperty,
    unknownInputPair,
    unknownUnitSystem,  // a unit code that is not one of the eight
    unknownDerivative,     // a derivative's code is not three of its letters
    derivativeNotDefined,  // no finite derivative: held what it varies, T and p in two phases, x of one phase, the critical point
};

inline constexpr bool hasNumber(Outcome outcome) {
    return outcome == Outcome::ok || outcome == Outcome::extrapolated;
}

struct PropertyResult {
    double value;
    Outcome outcome;
    Cause cause = Cause::none;
};

}  // namespace korva
