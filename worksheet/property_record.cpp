/*
 * Fills the shared PropertyRecord from a property result and answers its address.
 */
#include "worksheet/property_record.h"

#include "worksheet/outcome_errors.h"

namespace korva {

XLOPER PropertyRecord{};

XLOPER* setPropertyRecord(PropertyResult result) {
    // Resetting the whole record first clears the previous call's contents, so nothing left from
    // the other union member survives a switch between number and error.
    PropertyRecord = XLOPER{};
    if (hasNumber(result.outcome)) {
        PropertyRecord.val.num = result.value;
        PropertyRecord.xltype = xltypeNum;
    } else {
        PropertyRecord.val.err = errorValueOf(result.outcome);
        PropertyRecord.xltype = xltypeErr;
    }
    return &PropertyRecord;
}

}  // namespace korva
