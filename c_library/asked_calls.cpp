// A state and a saturation row with the caller's list of properties: only
// what is asked is computed (the transport correlations and the third
// derivatives only for a property that needs them).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "c_library/outcome_codes.h"
#include "korva.h"
#include "properties/saturation_row.h"
#include "properties/whole_state.h"

namespace {

using korva::c_interface::answerInto;

// The distinct listed properties, in the order first listed; a code outside
// the list is left out (it answers unknownProperty in its place).
struct Asked {
    std::array<korva::Property, korva::propertyList.size()> properties;
    std::size_t count = 0;

    [[nodiscard]] std::span<const korva::Property> listed() const { return {properties.data(), count}; }
};

bool known(int code) { return code >= 0 && static_cast<std::size_t>(code) < korva::propertyList.size(); }

// Each call reads its list once: the codes seen are a bit each.
static_assert(korva::propertyList.size() <= 64);

Asked askedOf(const int* codes, std::size_t count) {
    Asked asked;
    std::uint64_t seen = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (!known(codes[k])) {
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(codes[k]);
        if ((seen & bit) == 0) {
            seen |= bit;
            asked.properties[asked.count++] = korva::propertyList[static_cast<std::size_t>(codes[k])].property;
        }
    }
    return asked;
}

bool transportAsked(const Asked& asked) {
    const std::span<const korva::Property> listed = asked.listed();
    return std::any_of(listed.begin(), listed.end(), korva::needsTransport);
}

// A caller's code as the list's entry: its property, or nothing past the list.
std::optional<korva::Property> propertyCoded(int code) {
    return known(code) ? std::optional(korva::propertyList[static_cast<std::size_t>(code)].property) : std::nullopt;
}

// Each listed code's answer from one solved state.
void listedInto(const korva::SolvedState& solved, korva::Units units, const int* codes, std::size_t count,
                double* values, int* outcomes) {
    korva::answerEachListed(
        solved, units, count, [&](std::size_t k) { return propertyCoded(codes[k]); },
        answerInto(values, outcomes));
}

void refusedInto(korva::Outcome why, std::size_t count, double* values, int* outcomes) {
    korva::refusedWholeState(why, korva::Cause::unknownInputPair, count, answerInto(values, outcomes));
}

// korva_state_of and korva_denser_state_of: the listed properties of the one
// solved state.
int stateOf(int input_pair, double a, double b, int units, const int* properties, size_t count, double* values,
            int* outcomes, int* phase, bool denser) {
    if (count != 0 && (properties == nullptr || values == nullptr)) {
        return KORVA_NULL_POINTER;
    }
    const bool known = input_pair >= 0 && static_cast<size_t>(input_pair) < korva::inputPairList.size();
    const auto pair = static_cast<korva::InputPair>(known ? input_pair : 0);
    const korva::Units decoded = units;
    const auto codeAt = [&](std::size_t k) { return propertyCoded(properties[k]); };
    const korva::StateSummary summary =
        known ? korva::wholeStateOf(
                    korva::solveStateFor(pair, a, b, decoded, askedOf(properties, count).listed(), denser),
                    decoded, count, codeAt, answerInto(values, outcomes))
              : korva::refusedWholeState(korva::Outcome::unknownInputPair, korva::Cause::unknownInputPair,
                                         count, answerInto(values, outcomes));
    if (phase != nullptr) {
        *phase = static_cast<int>(summary.phase);
    }
    return korva::c_interface::outcomeCode(summary.outcome);
}

}  // namespace

extern "C" {

int korva_state_of(int input_pair, double a, double b, int units, const int* properties, size_t count,
                   double* values, int* outcomes, int* phase) {
    return stateOf(input_pair, a, b, units, properties, count, values, outcomes, phase, false);
}

int korva_denser_state_of(double T, double h, int units, const int* properties, size_t count, double* values,
                          int* outcomes, int* phase) {
    return stateOf(KORVA_PAIR_TH, T, h, units, properties, count, values, outcomes, phase, true);
}

int korva_saturation_of(const char* along, size_t along_length, double value, int units, const int* properties,
                        size_t count, double* liquid, double* vapour, int* liquid_outcomes, int* vapour_outcomes) {
    if (along == nullptr || (count != 0 && (properties == nullptr || liquid == nullptr || vapour == nullptr))) {
        return KORVA_NULL_POINTER;
    }
    const std::optional<korva::SaturationAlong> by =
        korva::saturationAlongNamed(korva::c_interface::boundedText(along, along_length));
    if (!by) {
        refusedInto(korva::Outcome::unknownInputPair, count, liquid, liquid_outcomes);
        refusedInto(korva::Outcome::unknownInputPair, count, vapour, vapour_outcomes);
        return korva::c_interface::outcomeCode(korva::Outcome::unknownInputPair);
    }
    const korva::Units decoded = units;
    const korva::SaturationRow row =
        korva::saturationRowOf(*by, value, decoded, transportAsked(askedOf(properties, count)));
    listedInto(row.liquid, decoded, properties, count, liquid, liquid_outcomes);
    listedInto(row.vapour, decoded, properties, count, vapour, vapour_outcomes);
    return korva::c_interface::outcomeCode(row.outcome);
}

}  // extern "C"
