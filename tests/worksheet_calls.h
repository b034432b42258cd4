#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "addin/result_record.h"
#include "units/unit_conversions.h"
#include "addin/worksheet_exports.h"

namespace korva {

// Entered as the host enters them: callee-cleans on 32-bit Windows.
using OneStateFunction = XLOPER*(KORVA_CALL*)(double, std::int32_t);
using TwoStateFunction = XLOPER*(KORVA_CALL*)(double, double, std::int32_t);

// The number a worksheet function answers, after checking it came back in the
// one result record as a plain number (the type word is cleared first).
inline double call(OneStateFunction f, double x, std::int32_t units) {
    ResultRecord.xltype = 0;
    XLOPER* record = f(x, units);
    EXPECT_EQ(record, &ResultRecord);
    EXPECT_EQ(record->xltype, xltypeNum);
    return record->val.num;
}

inline double call(TwoStateFunction f, double x, double y, std::int32_t units) {
    ResultRecord.xltype = 0;
    XLOPER* record = f(x, y, units);
    EXPECT_EQ(record, &ResultRecord);
    EXPECT_EQ(record->xltype, xltypeNum);
    return record->val.num;
}

// Internal units to the caller's, answered through the record as an export
// answers them.
inline XLOPER* tempFromK(double T, UnitSystem units) { return setResultNumber(tempInUnits(T, units)); }
inline XLOPER* presFromKPa(double p, UnitSystem units) { return setResultNumber(presInUnits(p, units)); }
inline XLOPER* densityToVolume(double rho, UnitSystem units) { return setResultNumber(volumeOfDensity(rho, units)); }
inline XLOPER* enthFromKJkg(double h, UnitSystem units) { return setResultNumber(enthInUnits(h, units)); }
inline XLOPER* entrFromKJkgK(double s, UnitSystem units) { return setResultNumber(entrInUnits(s, units)); }

// Internal values in a unit system's own units.
inline double temperatureIn(double T_K, std::int32_t units) { return tempFromK(T_K, units)->val.num; }
inline double pressureIn(double p_kPa, std::int32_t units) { return presFromKPa(p_kPa, units)->val.num; }
inline double degreesPerKelvin(std::int32_t units) { return (units == 0 || units == 2) ? 1.8 : 1.0; }

}  // namespace korva
