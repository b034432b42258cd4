#include "properties/whole_state.h"

#include <algorithm>

#include "properties/property_functions.h"

namespace korva {

SolvedState solveStateFor(InputPair pair, double a, double b, Units units, std::span<const Property> asked,
                          bool denser) {
    if (!units.known) {
        // Refused before any solve: read as SI, the inputs would give another state.
        return SolvedState{};
    }
    const bool withTransport = std::any_of(asked.begin(), asked.end(), needsTransport);
    return denser ? solveDenserStateOfTH(a, b, units, withTransport) : solveState(pair, a, b, units, withTransport);
}

StateSummary propertiesOfSolvedState(const SolvedState& solved, Units units, std::span<const Property> asked,
                                     PropertyResult* results) {
    for (std::size_t k = 0; k < asked.size(); ++k) {
        results[k] = propertyOfState(solved, asked[k], units);
    }
    const PropertyResult temperature = propertyOfState(solved, Property::T, units);
    return {temperature.outcome, temperature.cause, solved.state.phase};
}

StateSummary propertiesOfState(InputPair pair, double a, double b, Units units,
                               std::span<const Property> asked, PropertyResult* results, bool denser) {
    return propertiesOfSolvedState(solveStateFor(pair, a, b, units, asked, denser), units, asked, results);
}

}  // namespace korva
