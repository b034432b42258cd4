/*
 * Checks buildRegistrationStrings, which flattens a registration table into the optional texts the
 * add-in registers, with an empty entry after each function and one more closing the list. The
 * full table is compared entry by entry with expectedFunctions, a table of only its terminating
 * row is tried, and argument counts and help limits are varied to show where helps are cut and
 * where building fails.
 */
#include <gtest/gtest.h>

#include "addin/registration_strings.h"
#include "tests/test_tables.h"

using namespace korva;

TEST(RegistrationStrings, FullTableGivesEveryFunctionsTextsInOrder) {
    const auto strings = buildRegistrationStrings(RegistrationTable, 255);
    ASSERT_TRUE(strings.has_value());
    // Per function its name, type text, argument text, help, one help per
    // argument and an empty entry; one more empty entry closes the list
    // (eight groups of 7 entries and eleven of 8 make 145).
    std::size_t entries = 1;
    for (const ExpectedFunction& f : expectedFunctions()) {
        entries += f.argumentHelps.size() + 5;
    }
    ASSERT_EQ(strings->size(), entries);
    std::size_t at = 0;
    for (const ExpectedFunction& f : expectedFunctions()) {
        std::vector<std::optional<std::string>> group = {f.name, f.typeText, f.argumentText,
                                                         f.functionHelp};
        group.insert(group.end(), f.argumentHelps.begin(), f.argumentHelps.end());
        group.emplace_back(std::nullopt);
        for (const auto& expected : group) {
            ASSERT_LT(at, strings->size());
            EXPECT_EQ((*strings)[at], expected) << f.name << " entry " << at;
            ++at;
        }
    }
    // Every group was consumed, leaving only the closing empty entry at the last index.
    EXPECT_EQ(at, entries - 1);
    EXPECT_FALSE((*strings)[entries - 1].has_value());
}

TEST(RegistrationStrings, EmptyTableGivesOneEmptyEntry) {
    const RegistrationEntry empty[] = {{0, nullptr, nullptr}};
    const auto strings = buildRegistrationStrings(empty, 255);
    ASSERT_TRUE(strings.has_value());
    ASSERT_EQ(strings->size(), 1U);
    EXPECT_FALSE((*strings)[0].has_value());
}

TEST(RegistrationStrings, ArgumentCountsAndHelpLimits) {
    struct Row {
        int arguments;
        int helpLimit;
        bool built;
        std::size_t helps;
        const char* lastHelp;
    };
    // Thirty arguments build at either limit and thirty-one never do. A limit below the argument
    // count keeps that many helps and marks the last: 21 arguments at limit 20 give 20 helps, the
    // 20th reading "help 20, etc.", and 20 + 5 + 1 = 26 entries.
    const Row rows[] = {
        {1, 255, true, 1, "help 1"},
        {20, 255, true, 20, "help 20"},
        {21, 255, true, 21, "help 21"},
        {30, 255, true, 30, "help 30"},
        {31, 255, false, 0, ""},
        {20, 20, true, 20, "help 20"},
        {21, 20, true, 20, "help 20, etc."},
        {30, 20, true, 20, "help 20, etc."},
        {31, 20, false, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.arguments << " arguments, at most " << row.helpLimit
                                        << " helps");
        const TestTable table = tableWithArguments(row.arguments);
        const auto strings = buildRegistrationStrings(table.rows, row.helpLimit);
        ASSERT_EQ(strings.has_value(), row.built);
        if (!row.built) {
            continue;
        }
        ASSERT_EQ(strings->size(), row.helps + 5 + 1);
        EXPECT_EQ((*strings)[0], "F");
        EXPECT_EQ((*strings)[1], typeTextOf(row.arguments));
        // One code per argument plus one more, so 31 characters for 30 arguments.
        EXPECT_EQ((*strings)[1]->size(), static_cast<std::size_t>(row.arguments) + 1);
        EXPECT_EQ((*strings)[2], argumentTextOf(row.arguments));
        EXPECT_EQ((*strings)[3], "a test function");
        // Helps before the last are checked by number; the last, which may carry the mark, is
        // checked against the row.
        for (std::size_t k = 0; k + 1 < row.helps; ++k) {
            EXPECT_EQ((*strings)[4 + k], "help " + std::to_string(k + 1));
        }
        EXPECT_EQ((*strings)[3 + row.helps], row.lastHelp);
        // Index 4 + helps is the function's empty entry and 5 + helps closes the list.
        EXPECT_FALSE((*strings)[4 + row.helps].has_value());
        EXPECT_FALSE((*strings)[5 + row.helps].has_value());
    }
}
