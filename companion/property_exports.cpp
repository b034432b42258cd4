/*
 * Defines the companion add-in's exported entry points. Each one turns the host's text arguments
 * into strings with textOfArgument, calls the core function and answers through the record
 * helpers. Numbers, errors and the reason text go into the shared static record. StateOf and
 * SaturationTable get a newly allocated array record, which the host hands back through
 * xlAutoFree.
 */
#include "companion/property_exports.h"

#include "companion/property_record.h"
#include "properties/property_functions.h"
#include "properties/reason_function.h"
#include "addin/text_argument.h"

using namespace korva;

// Each export is the core's property function over the texts the host
// passed, answered through the companion's record.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KORVA_PROPERTY_EXPORT(name, ...)                                                      \
    XLOPER* KORVA_CALL name##Of(HostText inputs, double a, double b, std::int32_t units) {    \
        return setPropertyRecord(propertyOf(Property::name, textOfArgument(inputs), a, b, units)); \
    }
// NOLINTEND(bugprone-macro-parentheses)
KORVA_PROPERTIES(KORVA_PROPERTY_EXPORT)
#undef KORVA_PROPERTY_EXPORT

XLOPER* KORVA_CALL PropertyOf(HostText output, HostText input1, double value1, HostText input2,
                              double value2, std::int32_t units) {
    return setPropertyRecord(propertyByName(textOfArgument(output), textOfArgument(input1), value1,
                                            textOfArgument(input2), value2, units));
}

XLOPER* KORVA_CALL DerivativeOf(HostText inputs, double a, double b, HostText derivative, std::int32_t units) {
    return setPropertyRecord(derivativeOf(textOfArgument(inputs), a, b, textOfArgument(derivative), units));
}
XLOPER* KORVA_CALL ReasonOf(HostText output, HostText input1, double value1, HostText input2, double value2,
                            std::int32_t units) {
    // The reason comes back as a text in the static record, so the next call overwrites it.
    return setTextRecord(reasonOfPropertyOf(textOfArgument(output), textOfArgument(input1), value1,
                                            textOfArgument(input2), value2, units));
}

XLOPER* KORVA_CALL StateOf(HostText inputs, double a, double b, std::int32_t units, double across) {
    // across comes as a double: any nonzero value, TRUE as 1 included, puts the names in the first
    // row.
    return newArrayRecord(stateCells(textOfArgument(inputs), a, b, units, across != 0));
}

XLOPER* KORVA_CALL SaturationTable(HostText along, double from, double to, double step, std::int32_t units) {
    return newArrayRecord(saturationCells(textOfArgument(along), from, to, step, units));
}

// releaseArrayRecord ignores any record not marked as an allocated array, so a static record
// passed back is left alone.
void KORVA_CALL xlAutoFree(XLOPER* record) { releaseArrayRecord(record); }
