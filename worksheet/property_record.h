#pragma once

#include "worksheet/property_functions.h"
#include "worksheet/spreadsheet_abi.h"

namespace korva {

// The one record through which every export of the companion add-in answers,
// apart from the first pair's: static and overwritten by the next call, as
// the host calls the exports one at a time (none is registered as
// thread-safe).
extern XLOPER PropertyRecord;

// Stores the result as a number (type word 1) when its outcome comes with
// one, else as the outcome's error value (type word 16), and answers the
// record.
XLOPER* setPropertyRecord(PropertyResult result);

}  // namespace korva
