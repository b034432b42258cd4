/*
 * Runs the add-in's registration against a recording host: xlAutoOpen must register each expected
 * function in table order, and registerFunctions is driven with test tables. The host log counts
 * register calls, module names given and freed, and alerts. The tests check that the name asked
 * for is freed after success and after a refused registration, and that a table that cannot be
 * built shows an alert before any name is asked for. They also check that repeated opens do not
 * grow the heap. Expected help counts depend on the build's argumentHelpLimit.
 */
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "addin/registration.h"
#include "addin/spreadsheet_abi.h"
#include "tests/addin_fixture.h"
#include "tests/test_tables.h"

#include "tests/heap_count.h"

using namespace korva;

namespace {

using OpenEntry = int(KORVA_CALL*)();

// The expected help counts in ArgumentCountsOfThisVariant switch on this.
constexpr bool isKorva32 = argumentHelpLimit == 20;

#if defined(KORVA_ASAN)
// Bytes the live heap may grow across the hundred opens; none at all under KORVA_ASAN.
constexpr long long heapNoise = 0;
#else
constexpr long long heapNoise = 512;
#endif

// Matched in full; their lengths, 35 and 34, are asserted below.
const char* const buildFailedText = "Error: can't build function params!";
const char* const registerFailedText = "Error: Failed to register the XLL!";

}  // namespace

using Registration = AddinTest;

TEST_F(Registration, OpenRegistersTheWorksheetFunctionsInTableOrder) {
    // xlAutoOpen answers 1 when every register call succeeded, 0 otherwise.
    ASSERT_EQ(addinEntry<OpenEntry>("xlAutoOpen")(), 1);
    const HostLog& log = hostLog();
    EXPECT_EQ(log.registerCalls, static_cast<int>(expectedFunctions().size()));
    ASSERT_EQ(log.functions.size(), expectedFunctions().size());
    for (std::size_t k = 0; k < log.functions.size(); ++k) {
        const RegisteredFunction& got = log.functions[k];
        const ExpectedFunction& f = expectedFunctions()[k];
        SCOPED_TRACE(f.name);
        // Ten fixed arguments and the helps: 12 register arguments for Psat to Sg, 13 for the rest.
        expectRegisteredAs(got, f, addInTitleText);
        EXPECT_EQ(got.category.size(), 34U);
    }
    EXPECT_EQ(log.namesGiven, 1);
    EXPECT_EQ(log.namesFreed, 1);
    EXPECT_TRUE(log.lentNames.empty());
    EXPECT_TRUE(log.alerts.empty());
}

TEST_F(Registration, EmptyTableAsksForTheModuleNameAndGivesItBack) {
    const RegistrationEntry empty[] = {{0, nullptr, nullptr}};
    // Even with nothing to register, the module name is asked for and freed, and the result is 1.
    EXPECT_EQ(registerFunctions(empty), 1);
    EXPECT_EQ(hostLog().namesGiven, 1);
    EXPECT_EQ(hostLog().namesFreed, 1);
    EXPECT_EQ(hostLog().registerCalls, 0);
    EXPECT_TRUE(hostLog().functions.empty());
    EXPECT_TRUE(hostLog().alerts.empty());
}

TEST_F(Registration, ArgumentCountsOfThisVariant) {
    struct Row {
        int arguments;
        bool registered;
        std::size_t helps;
        const char* lastHelp;
    };
    // KORVA64 passes every help; KORVA32 at most 20, the 20th marked when
    // helps were left out.
    const Row rows[] = {
        {20, true, 20, "help 20"},
        {21, true, isKorva32 ? 20U : 21U, isKorva32 ? "help 20, etc." : "help 21"},
        {30, true, isKorva32 ? 20U : 30U, isKorva32 ? "help 20, etc." : "help 30"},
        {31, false, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.arguments << " arguments");
        // A fresh host for each row, so the log's counts belong to that row alone.
        restartHost();
        const TestTable table = tableWithArguments(row.arguments);
        EXPECT_EQ(registerFunctions(table.rows), row.registered ? 1 : 0);
        const HostLog& log = hostLog();
        // A table that cannot be built is refused before the module name is asked for, so nothing
        // is freed and the only trace is one alert of type 2.
        if (!row.registered) {
            EXPECT_EQ(log.registerCalls, 0);
            EXPECT_EQ(log.namesGiven, 0);
            ASSERT_EQ(log.alerts.size(), 1U);
            EXPECT_EQ(log.alerts[0].message, buildFailedText);
            EXPECT_EQ(log.alerts[0].type, 2);
            continue;
        }
        ASSERT_EQ(log.functions.size(), 1U);
        const RegisteredFunction& f = log.functions[0];
        EXPECT_EQ(f.typeText, typeTextOf(row.arguments));
        EXPECT_EQ(f.argumentText, argumentTextOf(row.arguments));
        // Ten fixed register arguments plus the helps: 21 arguments on KORVA32 give 10 + 20 = 30.
        EXPECT_EQ(f.registerArguments, static_cast<int>(10 + row.helps));
        ASSERT_EQ(f.argumentHelps.size(), row.helps);
        EXPECT_EQ(f.argumentHelps.front(), "help 1");
        EXPECT_EQ(f.argumentHelps.back(), row.lastHelp);
        EXPECT_EQ(log.namesFreed, 1);
        EXPECT_TRUE(log.alerts.empty());
    }
}

// Earlier failures do not silence the alert: two refused builds show two identical alerts.
TEST_F(Registration, BuildFailureShowsTheSameAlertEveryTime) {
    const TestTable table = tableWithArguments(31);
    EXPECT_EQ(registerFunctions(table.rows), 0);
    EXPECT_EQ(registerFunctions(table.rows), 0);
    ASSERT_EQ(hostLog().alerts.size(), 2U);
    for (const ShownAlert& alert : hostLog().alerts) {
        EXPECT_EQ(alert.message, buildFailedText);
        EXPECT_EQ(alert.message.size(), 35U);
    }
    EXPECT_EQ(hostLog().namesGiven, 0);
}

TEST_F(Registration, RefusalOfTheKthFunctionStopsThere) {
    // The first and second, the last one-state and first two-state
    // functions, and the last.
    const int last = static_cast<int>(expectedFunctions().size());
    for (const int k : {1, 2, 8, 9, last}) {
        SCOPED_TRACE(testing::Message() << "refusing register call " << k);
        HostSettings settings;
        // The host refuses its kth register call. Registration stops there, so exactly k calls are
        // made and the k - 1 functions before it stay logged in table order.
        settings.refuseRegistration = k;
        restartHost(settings);
        EXPECT_EQ(addinEntry<OpenEntry>("xlAutoOpen")(), 0);
        const HostLog& log = hostLog();
        EXPECT_EQ(log.registerCalls, k);
        ASSERT_EQ(log.functions.size(), static_cast<std::size_t>(k - 1));
        for (int j = 0; j < k - 1; ++j) {
            EXPECT_EQ(log.functions[j].functionText, expectedFunctions()[j].name);
        }
        ASSERT_EQ(log.alerts.size(), 1U);
        EXPECT_EQ(log.alerts[0].message, registerFailedText);
        EXPECT_EQ(log.alerts[0].message.size(), 34U);
        EXPECT_EQ(log.alerts[0].type, 2);
        // The module name goes back to the host on failure too.
        EXPECT_EQ(log.namesGiven, 1);
        EXPECT_EQ(log.namesFreed, 1);
    }
}

TEST_F(Registration, HundredOpensInARowHoldNoMoreMemory) {
    const auto open = addinEntry<OpenEntry>("xlAutoOpen");
    for (int k = 0; k < 10; ++k) {
        // Ten opens run before the baseline is read, so memory kept once by the first opens is not
        // counted.
        ASSERT_EQ(open(), 1);
    }
    const long long before = liveHeapBytes();
    for (int k = 0; k < 100; ++k) {
        ASSERT_EQ(open(), 1);
    }
    const long long after = liveHeapBytes();
    EXPECT_EQ(hostLog().functions.size(), expectedFunctions().size());
    // 10 + 100 = 110 opens, each asking for the name once and freeing it once; the log still holds
    // one entry per function.
    EXPECT_EQ(hostLog().namesGiven, 110);
    EXPECT_EQ(hostLog().namesFreed, 110);
    // liveHeapBytes answers a negative number where the heap's size cannot be read.
    if (before < 0) {
        GTEST_SKIP() << "no way to read the heap's size on this platform";
    }
    // Keeping even the smallest block per open would grow the heap by 1600 bytes.
    EXPECT_LE(after - before, heapNoise) << "the heap grew by " << after - before << " bytes";
}
