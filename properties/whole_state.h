#pragma once

#include <array>
#include <span>

#include "properties/list_types.h"
#include "properties/solved_state.h"

namespace korva {

// A whole state from one solve: each property asked for with its own
// outcome and cause, and the state's own outcome. What korva_state, the
// WebAssembly module's state and korva.state answer, so that the hosts
// agree on which outcome is the state's and which property has none.

struct StateSummary {
    Outcome outcome;  // the state's own: every state with numbers has a temperature
    Cause cause;
    Phase phase;
};

// The properties in `asked` of the state at (a, b), in the caller's units and
// the engine's order, into results[0 .. asked.size()). The transport
// correlations run only when a property asked for needs them. `denser` takes
// the denser of two (T, h) states (solveDenserStateOfTH).
StateSummary propertiesOfState(InputPair pair, double a, double b, Units units,
                               std::span<const Property> asked, PropertyResult* results,
                               bool denser = false);

// The two steps of propertiesOfState, for a caller that also needs the solved
// state (its reasons): the solve, with the transport correlations only when a
// property asked for needs them (nothing is solved for a refused unit code:
// every property then answers unknownUnitSystem); and the properties read
// from it, with the state's own outcome.
SolvedState solveStateFor(InputPair pair, double a, double b, Units units, std::span<const Property> asked,
                          bool denser = false);
StateSummary propertiesOfSolvedState(const SolvedState& solved, Units units, std::span<const Property> asked,
                                     PropertyResult* results);

// Every property of the list, in its order, for callers that ask for all.
inline constexpr std::array<Property, propertyList.size()> everyProperty = [] {
    std::array<Property, propertyList.size()> all{};
    for (std::size_t k = 0; k < all.size(); ++k) {
        all[k] = propertyList[k].property;
    }
    return all;
}();

}  // namespace korva
