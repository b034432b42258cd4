#include "properties/whole_state.h"

#include <algorithm>
#include <limits>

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

WholeState wholeStateOf(InputPair pair, double a, double b, Units units) {
    WholeState whole{};
    whole.summary = propertiesOfState(pair, a, b, units, everyProperty, whole.properties.data());
    return whole;
}

WholeState wholeStateOf(std::string_view pairCode, double a, double b, Units units) {
    const std::optional<InputPairCode> code = inputPairCoded(pairCode);
    if (!code) {
        WholeState refused{};
        const PropertyResult unknown{std::numeric_limits<double>::quiet_NaN(), Outcome::unknownInputPair,
                                     Cause::unknownInputPair};
        refused.properties.fill(unknown);
        refused.summary = {Outcome::unknownInputPair, Cause::unknownInputPair, Phase::none};
        return refused;
    }
    return code->reversed ? wholeStateOf(code->pair, b, a, units) : wholeStateOf(code->pair, a, b, units);
}

}  // namespace korva
