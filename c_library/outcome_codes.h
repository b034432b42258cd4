#pragma once

#include <cstddef>

#include "c_library/answered_value.h"
#include "korva.h"
#include "properties/property_functions.h"

namespace korva::c_interface {

// The C outcome codes are the core's outcomes: one list (properties/outcome_list.h).
inline int outcomeCode(Outcome outcome) { return static_cast<int>(outcome); }

// Where a list's answers go in the caller's arrays: answer k's value, as it
// leaves the interface, at values[k], and its outcome code at outcomes[k]
// when the caller gave outcomes (it may pass NULL).
inline auto answerInto(double* values, int* outcomes) {
    return [=](std::size_t k, const PropertyResult& answer) {
        values[k] = answered(answer.value);
        if (outcomes != nullptr) {
            outcomes[k] = outcomeCode(answer.outcome);
        }
    };
}

// The header's codes are the lists' order.
#define KORVA_CHECK_OUTCOME_CODE(name, constant, ...) \
    static_assert(KORVA_##constant == static_cast<int>(Outcome::name));
KORVA_OUTCOMES(KORVA_CHECK_OUTCOME_CODE)
#undef KORVA_CHECK_OUTCOME_CODE
#define KORVA_CHECK_PROPERTY_CODE(name, ...) \
    static_assert(KORVA_PROPERTY_##name == static_cast<int>(Property::name));
KORVA_PROPERTIES(KORVA_CHECK_PROPERTY_CODE)
#undef KORVA_CHECK_PROPERTY_CODE
#define KORVA_CHECK_PAIR_CODE(first, second, ...) \
    static_assert(KORVA_PAIR_##first##second == static_cast<int>(InputPair::first##second));
KORVA_INPUT_PAIRS(KORVA_CHECK_PAIR_CODE)
#undef KORVA_CHECK_PAIR_CODE
static_assert(KORVA_OUTCOME_COUNT == outcomeList.size());
static_assert(KORVA_PROPERTY_COUNT == propertyList.size());
static_assert(KORVA_PAIR_COUNT == inputPairList.size());
static_assert(sizeof(int) == 4, "the unit code is the core's 32-bit UnitSystem");

}  // namespace korva::c_interface
