/*
 * For every worksheet export, every unit code and three scaled states, checks two results agree to
 * the bit. One is a text call parsed and evaluated through the test host. The other is a direct
 * call of the exported function. The AddinTest fixture loads the add-in, xlAutoOpen registers its
 * functions with the host, and the host's log is checked to hold one registration per export.
 * columnOf maps an argument's quantity to a column of statesByUnits, whose rows hold one state in
 * each unit code's units.
 */
#include <cstdint>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/call_parser.h"
#include "command_line/number_text.h"
#include "tests/addin_fixture.h"
#include "worksheet/function_table.h"
#include "addin/worksheet_exports.h"

using namespace korva;

namespace {

// The column of statesByUnits that holds a quantity.
int columnOf(Quantity quantity) {
    // Only the five quantities the worksheet functions take have a column.
    switch (quantity) {
        case Quantity::Temperature: return 0;
        case Quantity::Pressure: return 1;
        case Quantity::SpecificVolumeOfMolarDensity: return 2;
        case Quantity::Enthalpy: return 3;
        case Quantity::Entropy: return 4;
        // The worksheet functions take no argument of any other quantity.
        default: break;
    }
    // ADD_FAILURE is used rather than an ASSERT macro because those return void and cannot leave a
    // function that returns int. Returning 0 lets the test go on and report the failure.
    ADD_FAILURE() << "no test state for this quantity; add a column to statesByUnits";
    return 0;
}

// A state in the units of each code: T, P, V, H, S.
const double statesByUnits[][5] = {
    {77.0, 145.0, 1.6, 172.0, 0.43},    // 0: degF, psia, ft3/lb, Btu/lb
    {25.0, 10.0, 0.1, 400.0, 1.8},      // 1: degC, bar, m3/kg, kJ/kg
    {77.0, 130.0, 1.6, 172.0, 0.43},    // 2: degF, psig
    {298.15, 1.0, 0.1, 400.0, 1.8},     // 3: K, MPa
    {25.0, 1000.0, 0.1, 400.0, 1.8},    // 4: degC, kPa
    {25.0, 10.0, 0.1, 95.0, 0.43},      // 5: degC, bar, kcal/kg
    {25.0, 10.0, 0.1, 95.0, 0.43},      // 6: degC, kgf/cm2, kcal/kg
    {298.15, 1000.0, 0.1, 400.0, 1.8},  // 7: K, kPa
};

// An EXPECT, not an ASSERT, checks the type, so a non-number is reported but val.num is still
// read.
double numberOf(const XLOPER* record) {
    EXPECT_EQ(record->xltype, xltypeNum);
    return record->val.num;
}

// Compares representations, so 0.0 and -0.0 differ, and two NaNs with the same bits match where ==
// would fail them.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

using HostDispatch = AddinTest;

TEST_F(HostDispatch, EveryFunctionAnswersAsTheDirectCallInEveryUnitSystem) {
    // Registration must happen first: hostLog and findRegisteredFunction only know what xlAutoOpen
    // registered.
    ASSERT_EQ(addinEntry<int(KORVA_CALL*)()>("xlAutoOpen")(), 1);
    // Equal counts ensure no registered function escapes the loop below.
    ASSERT_EQ(hostLog().functions.size(), std::size(worksheetExports)) << "a registered function is not tested";
    // With one state row per unit code, statesByUnits' eight rows make unitSystemCount 8 here.
    ASSERT_EQ(std::size(statesByUnits), static_cast<std::size_t>(unitSystemCount)) << "a code without its state";
    for (std::size_t k = 0; k < std::size(worksheetExports); ++k) {
        const WorksheetExport& f = worksheetExports[k];
        // worksheetFunctions is read with the same index k, so it must list the functions in the
        // same order as worksheetExports.
        const WorksheetFunction& row = worksheetFunctions[k];
        ASSERT_NE(findRegisteredFunction(f.name), nullptr) << f.name;
        // Runs one past each end: units -1 and 8 are out of range and take the state row of
        // fallbackUnitSystem. This checks both paths handle an invalid code alike.
        for (std::int32_t units = -1; units <= unitSystemCount; ++units) {
            const double* state = statesByUnits[units >= 0 && units < unitSystemCount ? units : fallbackUnitSystem];
            // Only the first argument is scaled; b stays at the row's value.
            for (const double scale : {0.5, 1.0, 1.5}) {
                const double a = state[columnOf(row.states[0].quantity)] * scale;
                // For one-state functions b is 0 and is never written into the call.
                const double b = row.stateCount == 2 ? state[columnOf(row.states[1].quantity)] : 0.0;
                // The bitwise comparison below depends on numberText giving text that reads back
                // as the same double a.
                std::string text = std::string(f.name) + "(" + numberText(a) + ", ";
                // Exports with a non-null two take two state arguments; the others are called
                // through one.
                if (f.two != nullptr) {
                    text += numberText(b) + ", ";
                }
                text += std::to_string(units) + ")";
                // Both parse and evaluation are asserted, so a failure stops the test with the
                // call text and the reason.
                const CallParse parse = parseCall(text);
                ASSERT_TRUE(parse.ok) << text << ": " << parse.error;
                const Evaluation viaHost = evaluateCall(loadedAddin(), parse.call);
                ASSERT_TRUE(viaHost.ok) << text << ": " << viaHost.error;
                const double direct = f.two != nullptr ? numberOf(f.two(a, b, units))
                                                       : numberOf(f.one(a, units));
                EXPECT_TRUE(sameBits(viaHost.value, direct))
                    << text << ": through the host " << numberText(viaHost.value) << ", direct "
                    << numberText(direct);
            }
        }
    }
}
