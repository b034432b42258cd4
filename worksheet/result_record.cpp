/*
 * Each helper converts an internal value into the caller's unit system and stores it as a number
 * in the one static ResultRecord, answering its address. The next call overwrites the record.
 */
#include "worksheet/result_record.h"

#include "worksheet/unit_conversions.h"

namespace korva {

XLOPER ResultRecord{};

// The record is not reset first: only the number and the type word are written, and any other
// fields keep what an earlier write left.
XLOPER* setResultNumber(double x) {
    ResultRecord.val.num = x;
    ResultRecord.xltype = xltypeNum;
    return &ResultRecord;
}

XLOPER* tempFromK(double T, UnitSystem units) { return setResultNumber(tempInUnits(T, units)); }

XLOPER* presFromKPa(double p, UnitSystem units) { return setResultNumber(presInUnits(p, units)); }

XLOPER* densityToVolume(double rho, UnitSystem units) {
    return setResultNumber(volumeOfDensity(rho, units));
}

XLOPER* enthFromKJkg(double h, UnitSystem units) { return setResultNumber(enthInUnits(h, units)); }

XLOPER* entrFromKJkgK(double s, UnitSystem units) {
    return setResultNumber(entrInUnits(s, units));
}

}  // namespace korva
