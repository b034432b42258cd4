/*
 * Tests conversion between the caller's unit codes and internal units, in both directions. The
 * input conversions return plain doubles, while the output conversions write into the shared
 * ResultRecord and return its address, which number() checks before reading. Codes outside 0 to 7
 * must act exactly as code 7, and conversions through a decoded Units value must match the
 * per-code functions bit for bit.
 */
#include "units/unit_conversions.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/check_values.h"
#include "tests/worksheet_calls.h"

using namespace korva;

namespace {

// Checks both the address and the type before reading; EXPECT rather than ASSERT, so a wrong
// record is reported and the value is still returned.
double number(XLOPER* record) {
    EXPECT_EQ(record, &ResultRecord);
    EXPECT_EQ(record->xltype, xltypeNum);
    return record->val.num;
}

}  // namespace

// Compared with EXPECT_EQ, so each expected value is written as the same double arithmetic the
// conversion should perform, not as a rounded figure.
TEST(Units, InputConversions) {
    struct Row {
        const char* what;
        double actual;
        double expected;
    };
    const Row rows[] = {
        {"32 degF", tempToK(32.0, 0), 273.15},
        {"25 degC", tempToK(25.0, 4), 298.15},
        {"300 K, code 3", tempToK(300.0, 3), 300.0},
        {"300 K, code 7", tempToK(300.0, 7), 300.0},
        {"zero gauge", presToKPa(0.0, 2), 101.3253532015068},
        {"zero gauge, as written", presToKPa(0.0, 2), 14.696 * 100.0 / 14.50377377},
        {"1 bar", presToKPa(1.0, 1), 100.0},
        {"1 MPa", presToKPa(1.0, 3), 1000.0},
        {"1 kgf/cm2", presToKPa(1.0, 6), 98.0665},
        {"1 psia, multiply then divide", presToKPa(1.0, 0), 100.0 / 14.50377377},
        {"1 Btu/lb", enthToKJkg(1.0, 0), 2.326},
        {"1 kcal/kg", enthToKJkg(1.0, 5), 4.1868},
        {"1 Btu/(lb degF)", entrToKJkgK(1.0, 2), 4.1868},
        {"1 kJ/(kg K), code 1", entrToKJkgK(1.0, 1), 1.0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.what << ": " << show(row.actual);
    }
    // Only this conversion is allowed a rounding tolerance instead of exact equality.
    EXPECT_NEAR(tempToK(212.0, 2), 373.15, 1e-12);
}

// The expected values are the conversions' published check values; each is
// its formula as written evaluated in double precision by hand, e.g.
// 1869 / 98.0665 or 1 / (316.0444 x 1.92), never the code's own output.
TEST(Units, OutputConversionsOfTheCriticalPressure) {
    // Indexed by code 0 to 7; code 2 is code 0 less 14.696 (271.0755317613 - 256.3795317613), the
    // gauge offset.
    const double expected[8] = {271.0755317613, 18.69,  256.3795317613, 1.869,
                                1869.0,         18.69,  19.058496020557477, 1869.0};
    // Adding a unit system without a check value stops the test here instead of reading past the
    // array.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(unitSystemCount)) << "a code without its check value";
    for (std::int32_t code = 0; code < unitSystemCount; ++code) {
        EXPECT_NEAR(number(presFromKPa(1869.0, code)), expected[code], 1e-10) << "code " << code;
    }
    EXPECT_EQ(number(presFromKPa(1869.0, 6)), 19.058496020557477);
    // Zero gauge into kPa and back out must come out at exactly 0, with no bits lost to the
    // offset.
    EXPECT_EQ(number(presFromKPa(presToKPa(0.0, 2), 2)), 0.0);
}

TEST(Units, VolumesAndEnergies) {
    // Proves the literal equals its formula, so the exact checks that follow rest on the formula
    // and not on the code's own output.
    EXPECT_EQ(0.0016479752001090143, 1.0 / (316.0444 * 1.92)) << "the check value is the formula";
    EXPECT_EQ(number(densityToVolume(1.92, 7)), 0.0016479752001090143);
    EXPECT_EQ(number(densityToVolume(1.92, 0)), 0.026398030641290694);
    EXPECT_EQ(number(densityToVolume(1.92, 2)), 0.026398030641290694);
    EXPECT_NEAR(volumeToDensity(0.0016479752001090143, 7), 1.92, 1e-15);
    EXPECT_NEAR(volumeToDensity(0.026398030641290694, 0), 1.92, 1e-15);
    EXPECT_EQ(number(enthFromKJkg(200.0, 0)), 85.98452278589853);
    EXPECT_EQ(number(enthFromKJkg(200.0, 5)), 47.76917932549919);
    EXPECT_EQ(number(entrFromKJkgK(1.0, 6)), 0.23884589662749595);
    EXPECT_EQ(number(enthFromKJkg(200.0, 1)), 200.0);
}

TEST(Units, UnknownCodesActAsCode7) {
    // Covers the first code past the end, negatives and both int32 extremes.
    const std::int32_t unknown[] = {unitSystemCount, 100, -1, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};
    const double x = 123.456;
    for (std::int32_t code : unknown) {
        EXPECT_EQ(tempToK(x, code), tempToK(x, 7)) << code;
        EXPECT_EQ(presToKPa(x, code), presToKPa(x, 7)) << code;
        EXPECT_EQ(volumeToDensity(x, code), volumeToDensity(x, 7)) << code;
        EXPECT_EQ(enthToKJkg(x, code), enthToKJkg(x, 7)) << code;
        EXPECT_EQ(entrToKJkgK(x, code), entrToKJkgK(x, 7)) << code;
        // Code 7 hands temperature, pressure, enthalpy and entropy back unchanged; only the volume
        // is converted, so it is compared against code 7 instead.
        EXPECT_EQ(number(tempFromK(x, code)), x) << code;
        EXPECT_EQ(number(presFromKPa(x, code)), x) << code;
        EXPECT_EQ(number(densityToVolume(x, code)), number(densityToVolume(x, 7))) << code;
        EXPECT_EQ(number(enthFromKJkg(x, code)), x) << code;
        EXPECT_EQ(number(entrFromKJkgK(x, code)), x) << code;
    }
}

TEST(Units, EveryOutputSharesTheOneRecord) {
    // Both calls return the same address, so each output overwrites the previous one and must be
    // read before the next call.
    XLOPER* first = tempFromK(300.0, 1);
    XLOPER* second = setResultNumber(-2.5);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ResultRecord.val.num, -2.5);
    EXPECT_EQ(ResultRecord.xltype, xltypeNum);
    // A non-finite result is still stored as a number; the host shows it as an error.
    setResultNumber(std::numeric_limits<double>::infinity());
    EXPECT_EQ(ResultRecord.xltype, xltypeNum);
}

// The property functions decode the code once (Units) and convert by its row;
// the worksheet functions convert by the code. For every code, the eight and
// those read as the fallback, both ways must give the same bits.
TEST(Units, DecodedCodeConvertsAsTheCode) {
    struct Conversion {
        Quantity quantity;
        double (*toInternalByCode)(double, UnitSystem);
        double (*inUnitsByCode)(double, UnitSystem);
    };
    const Conversion conversions[] = {
        {Quantity::Temperature, tempToK, tempInUnits},
        {Quantity::Pressure, presToKPa, presInUnits},
        {Quantity::SpecificVolumeOfMolarDensity, volumeToDensity, volumeOfDensity},
        {Quantity::Enthalpy, enthToKJkg, enthInUnits},
        {Quantity::Entropy, entrToKJkgK, entrInUnits},
    };
    const std::int32_t codes[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 2, 3, 4, 5, 6, 7, 8,
                                  100, std::numeric_limits<std::int32_t>::max()};
    // Includes zero, a negative, extremes near the double range and a tiny normal value, so each
    // path is compared away from typical inputs too.
    const double values[] = {-459.67, -1.0, 0.0, 1e-300, 0.3, 1.92, 14.696, 298.15, 1869.0, 1e300};
    // Compares bits rather than values, so -0.0 and 0.0 differ and two NaNs can match, which
    // EXPECT_EQ on doubles cannot do.
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    for (const std::int32_t code : codes) {
        const Units units = code;
        EXPECT_EQ(units.code, code);
        // A Units value counts as known only for codes 0 to 7.
        EXPECT_EQ(units.known, code >= 0 && code <= 7) << "code " << code;
        for (const Conversion& conversion : conversions) {
            for (const double x : values) {
                const double in = inUnits(conversion.quantity, x, units);
                const double back = toInternal(conversion.quantity, x, units);
                // A lambda, so the message is built only when a check fails and streams it.
                const auto where = [&] {
                    return "code " + std::to_string(code) + ", quantity " +
                           std::to_string(static_cast<int>(conversion.quantity)) + ", x " + show(x);
                };
                EXPECT_EQ(bits(in), bits(conversion.inUnitsByCode(x, code)))
                    << where() << ", to the caller's units: " << show(in);
                EXPECT_EQ(bits(back), bits(conversion.toInternalByCode(x, code)))
                    << where() << ", to internal units: " << show(back);
            }
        }
    }
}
