#pragma once

#include "worksheet/spreadsheet_abi.h"
#include "worksheet/unit_systems.h"

namespace korva {

// The one record through which every worksheet export answers. Static and
// overwritten by the next call: the host calls the exports one at a time
// and copies the number out (no function is registered as thread-safe).
extern XLOPER ResultRecord;

// Stores x as a number (type word 1, no release marks) and answers the record.
XLOPER* setResultNumber(double x);

// Internal units to the caller's, answered through the record.
XLOPER* tempFromK(double T, UnitSystem units);
XLOPER* presFromKPa(double p, UnitSystem units);
XLOPER* densityToVolume(double rho, UnitSystem units);
XLOPER* enthFromKJkg(double h, UnitSystem units);
XLOPER* entrFromKJkgK(double s, UnitSystem units);

}  // namespace korva
