#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>

#include "properties/list_types.h"
#include "properties/property_functions.h"
#include "properties/solved_state.h"

namespace korva {

// A whole state from one solve: each property a caller lists with its own
// outcome and cause, and the state's own outcome and phase. korva_state,
// korva_state_reasons, korva_state_of (and through them the WebAssembly
// module and korva.state) and the companion's StateOf are all assembled by
// wholeStateOf below, so the hosts agree on which outcome is the state's,
// which property has none and what a code past the list answers; each keeps
// only its own layout.

struct StateSummary {
    Outcome outcome;  // the state's own: every state with numbers has a temperature
    Cause cause;
    Phase phase;      // none where the state has no numbers
};

// The state's own outcome and cause (its temperature's) and its phase.
StateSummary summaryOfState(const SolvedState& solved, Units units);

// Each entry of a caller's list from one solved state, in the list's order:
// answer(k, result) for k < count. propertyAt(k) is the entry's property, or
// nothing for an entry that names none of the list (a code past it), which
// answers NaN and unknownProperty in its place. A saturation row's phases
// are answered the same way.
template <class PropertyAt, class Answer>
void answerEachListed(const SolvedState& solved, Units units, std::size_t count, PropertyAt propertyAt,
                      Answer answer) {
    for (std::size_t k = 0; k < count; ++k) {
        const std::optional<Property> property = propertyAt(k);
        answer(k, property ? propertyOfState(solved, *property, units)
                           : PropertyResult{std::numeric_limits<double>::quiet_NaN(), Outcome::unknownProperty,
                                            Cause::unknownProperty});
    }
}

// The whole state: each listed entry's answer (answerEachListed), then the
// state's own summary.
template <class PropertyAt, class Answer>
StateSummary wholeStateOf(const SolvedState& solved, Units units, std::size_t count, PropertyAt propertyAt,
                          Answer answer) {
    answerEachListed(solved, units, count, propertyAt, answer);
    return summaryOfState(solved, units);
}

// A whole state refused before any solve (an input pair the caller's code
// does not name): every entry answers NaN and `why`, and so does the state,
// with no phase.
template <class Answer>
StateSummary refusedWholeState(Outcome why, Cause cause, std::size_t count, Answer answer) {
    for (std::size_t k = 0; k < count; ++k) {
        answer(k, PropertyResult{std::numeric_limits<double>::quiet_NaN(), why, cause});
    }
    return {why, cause, Phase::none};
}

// The solve a whole state is read from, with the transport correlations only
// when a property asked for needs them (nothing is solved for a refused unit
// code: every property then answers unknownUnitSystem). `asked` holds the
// distinct properties listed; `denser` takes the denser of two (T, h) states
// (solveDenserStateOfTH).
SolvedState solveStateFor(InputPair pair, double a, double b, Units units, std::span<const Property> asked,
                          bool denser = false);

// The properties in `asked` of the state at (a, b), in the caller's units and
// the engine's order, into results[0 .. asked.size()): the solve and the
// whole state in one call.
StateSummary propertiesOfState(InputPair pair, double a, double b, Units units,
                               std::span<const Property> asked, PropertyResult* results,
                               bool denser = false);

// Every property of the list, in its order, for callers that ask for all.
inline constexpr std::array<Property, propertyList.size()> everyProperty = [] {
    std::array<Property, propertyList.size()> all{};
    for (std::size_t k = 0; k < all.size(); ++k) {
        all[k] = propertyList[k].property;
    }
    return all;
}();

// The property at a place of the list (a caller's property code), or nothing past it.
inline constexpr std::optional<Property> propertyAtPlace(std::size_t place) {
    return place < everyProperty.size() ? std::optional<Property>(everyProperty[place]) : std::nullopt;
}

}  // namespace korva
