// A saturation table's row (both phases from one equilibrium), and how many rows a table has.
#include <cstddef>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "c_library/outcome_codes.h"
#include "korva.h"
#include "properties/saturation_row.h"
#include "properties/saturation_table.h"
#include "properties/whole_state.h"

namespace {

using korva::c_interface::answerInto;

// Writes up to count properties of one phase, in the order answerEachListed takes them, into
// values and outcomes through answerInto.
void phaseInto(const korva::SolvedState& phase, int units, double* values, int* outcomes, std::size_t count) {
    korva::answerEachListed(phase, units, count, korva::propertyAtPlace, answerInto(values, outcomes));
}

// Fills count entries with the refusal, so the arrays hold refusals rather than whatever the
// caller left in them.
void refuseInto(korva::Outcome why, double* values, int* outcomes, std::size_t count) {
    korva::refusedWholeState(why, korva::Cause::unknownInputPair, count, answerInto(values, outcomes));
}

}  // namespace

extern "C" {

int korva_saturation(const char* along, size_t along_length, double value, int units, double* liquid,
                     double* vapour, int* liquid_outcomes, int* vapour_outcomes, size_t count) {
    // The value arrays are required only when count is nonzero; along is required in every case.
    if (along == nullptr || (count != 0 && (liquid == nullptr || vapour == nullptr))) {
        return KORVA_NULL_POINTER;
    }
    const std::optional<korva::SaturationAlong> by =
        korva::saturationAlongNamed(korva::c_interface::boundedText(along, along_length));
    // An unknown direction refuses both phases and returns the input pair's outcome without
    // solving.
    if (!by) {
        refuseInto(korva::Outcome::unknownInputPair, liquid, liquid_outcomes, count);
        refuseInto(korva::Outcome::unknownInputPair, vapour, vapour_outcomes, count);
        return korva::c_interface::outcomeCode(korva::Outcome::unknownInputPair);
    }
    bool transport = false;
    // Transport is solved only when one of the first count listed properties needs it; with count
    // 0 it is not.
    for (std::size_t k = 0; k < count && k < korva::everyProperty.size(); ++k) {
        transport = transport || korva::needsTransport(korva::everyProperty[k]);
    }
    const korva::SaturationRow row = korva::saturationRowOf(*by, value, units, transport);
    phaseInto(row.liquid, units, liquid, liquid_outcomes, count);
    phaseInto(row.vapour, units, vapour, vapour_outcomes, count);
    // The row's single outcome is returned; each cell's own outcome goes into the outcome arrays.
    return korva::c_interface::outcomeCode(row.outcome);
}

// rows, when given, receives the count even when the table is refused; the return is the count
// only when nothing is refused.
int korva_saturation_table_rows(double from, double to, double step, double* rows) {
    const korva::SaturationTableRows table = korva::saturationTableRowsOf(from, to, step);
    if (rows != nullptr) {
        *rows = korva::c_interface::answered(table.count);
    }
    switch (table.refusal) {
    case korva::SaturationTableRows::Refusal::none: return static_cast<int>(table.count);
    case korva::SaturationTableRows::Refusal::stepLeadsNowhere: return KORVA_SATURATION_TABLE_NO_STEPS;
    // tooManyRows leaves the switch and reaches the last return, as would any other value.
    case korva::SaturationTableRows::Refusal::tooManyRows: break;
    }
    return KORVA_SATURATION_TABLE_TOO_MANY_ROWS;
}

}  // extern "C"
