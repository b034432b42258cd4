/*
 * Looks up an outcome's row in outcomeList by its numeric value; past the list, the name is
 * nullptr and the text a fixed sentence.
 */
#include "properties/outcomes.h"

namespace korva {

const char* outcomeName(Outcome outcome) {
    const OutcomeInfo* info = outcomeInfoOf(static_cast<int>(outcome));
    return info != nullptr ? info->name : nullptr;
}

const char* outcomeText(Outcome outcome) {
    const OutcomeInfo* info = outcomeInfoOf(static_cast<int>(outcome));
    return info != nullptr ? info->text : "unknown outcome";
}

}  // namespace korva
