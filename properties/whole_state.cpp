/*
 * Solves a state once and reads a caller's list of properties from it. solveStateFor picks the
 * solve and whether transport is computed, and propertiesOfState writes each result through
 * wholeStateOf. summaryOfState takes the state's own outcome and cause from its temperature.
 */
#include "properties/whole_state.h"

#include <algorithm>

namespace korva {

StateSummary summaryOfState(const SolvedState& solved, Units units) {
    const PropertyResult temperature = propertyOfState(solved, Property::T, units);
    // The phase is reported only when the temperature has a number; otherwise it is Phase::none,
    // so a state with no numbers never shows a phase.
    return {temperature.outcome, temperature.cause, hasNumber(temperature.outcome) ? solved.state.phase : Phase::none};
}

SolvedState solveStateFor(InputPair pair, double a, double b, Units units, std::span<const Property> asked,
                          bool denser) {
    if (!units.known) {
        // Refused before any solve: read as SI, the inputs would give another state.
        return SolvedState{};
    }
    const bool withTransport = std::any_of(asked.begin(), asked.end(), needsTransport);
    return denser ? solveDenserStateOfTH(a, b, units, withTransport) : solveState(pair, a, b, units, withTransport);
}

StateSummary propertiesOfState(InputPair pair, double a, double b, Units units,
                               std::span<const Property> asked, PropertyResult* results, bool denser) {
    return wholeStateOf(
        solveStateFor(pair, a, b, units, asked, denser), units, asked.size(),
        [&](std::size_t k) { return std::optional<Property>(asked[k]); },
        [&](std::size_t k, const PropertyResult& result) { results[k] = result; });
}

}  // namespace korva
