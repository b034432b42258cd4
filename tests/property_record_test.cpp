#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/counted_text.h"
#include "tests/same_double.h"
#include "companion/outcome_errors.h"
#include "companion/property_record.h"
#include "addin/text_argument.h"

using namespace korva;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The spreadsheet's error values: #VALUE! is 15, #NUM! is 36; a wrong call
// gives #VALUE!, a state without the number #NUM!.
TEST(PropertyRecord, EachOutcomeAnswersItsNumberOrErrorValue) {
    struct Row {
        Outcome outcome;
        double value;
        std::uint16_t error;  // 0: the number comes back
    };
    const Row rows[] = {
        {Outcome::ok, 1.25, 0},
        {Outcome::ok, -0.0, 0},
        {Outcome::extrapolated, 3.5e300, 0},
        {Outcome::notFinite, notANumber, 15},
        {Outcome::unknownProperty, notANumber, 15},
        {Outcome::unknownInputPair, notANumber, 15},
        {Outcome::outsideRange, notANumber, 36},
        {Outcome::noSolution, notANumber, 36},
        {Outcome::notDefined, notANumber, 36},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(outcomeText(row.outcome));
        EXPECT_EQ(errorValueOf(row.outcome), row.error);
        const XLOPER* record = setPropertyRecord({row.value, row.outcome});
        ASSERT_EQ(record, &PropertyRecord);
        if (row.error == 0) {
            ASSERT_EQ(record->xltype, xltypeNum);
            EXPECT_TRUE(sameDouble(record->val.num, row.value));
        } else {
            ASSERT_EQ(record->xltype, xltypeErr);
            EXPECT_EQ(record->val.err, row.error);
        }
    }
}

TEST(TextArgument, ReadsExactlyItsCount) {
    EXPECT_EQ(textOfArgument(nullptr), "");
    EXPECT_EQ(textOfArgument(countedText("").get()), "");
    const std::string bytes{"P\xFF\0H", 4};
    EXPECT_EQ(textOfArgument(countedText(bytes).get()), bytes);
    // Held in exactly 256 bytes: a read past them is the sanitizer's finding.
    const std::string longest(255, 'x');
    EXPECT_EQ(textOfArgument(countedText(longest).get()), longest);
    // A count shorter than the bytes after it: only the counted ones count.
    const unsigned char shortCount[] = {2, 'P', 'H', 'X', 'Y'};
    EXPECT_EQ(textOfArgument(shortCount), "PH");
}

// The host reads a text in its Western code page: UTF-8 comes as Latin-1,
// a character beyond it or a broken sequence as '?', and a text longer than
// the count byte can say is cut to 255 bytes ending in "...".
TEST(PropertyRecord, TextsInTheHostsCodePageAndLength) {
    struct Row {
        const char* what;
        std::string utf8;
        std::string host;
    };
    const Row rows[] = {
        {"empty", "", ""},
        {"ASCII", "no state", "no state"},
        {"degree, superscript, middle dot", "25 \xC2\xB0" "C, m\xC2\xB3/kg, kJ/(kg\xC2\xB7K)",
         "25 \xB0" "C, m\xB3/kg, kJ/(kg\xB7K)"},
        {"beyond Latin-1", "\xE2\x82\xAC 1", "? 1"},
        {"a broken sequence", "a\xC2", "a?"},
        {"255 bytes, kept", std::string(255, 'x'), std::string(255, 'x')},
        {"255 characters of two bytes each, kept", std::string(255 * 2, '\0'), std::string(255, '\xB0')},
        {"256 bytes, cut", std::string(256, 'x'), std::string(252, 'x') + "..."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string utf8 = row.utf8;
        if (row.host == std::string(255, '\xB0')) {
            for (std::size_t k = 0; k < utf8.size(); k += 2) {
                utf8[k] = '\xC2';
                utf8[k + 1] = '\xB0';
            }
        }
        const XLOPER* record = setTextRecord(utf8);
        ASSERT_EQ(record, &PropertyRecord);
        ASSERT_EQ(record->xltype, xltypeStr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->val.str) + 1, record->val.str[0]), row.host);
    }
}

// An array record: rows x columns cells row by row after the head, marked
// for the host to hand back; a table without cells is its error value in
// the static record, which nothing releases.
TEST(PropertyRecord, ArrayRecordsAreMarkedForRelease) {
    ArrayAnswer answer;
    answer.rows = 2;
    answer.columns = 2;
    answer.cells = {{ArrayCell::Kind::text, 0, "T (\xC2\xB0" "C)", 0},
                    {ArrayCell::Kind::number, -0.0, {}, 0},
                    {ArrayCell::Kind::error, 0, {}, xlerrNum},
                    {ArrayCell::Kind::text, 0, std::string(300, 'y'), 0}};
    XLOPER* record = newArrayRecord(answer);
    ASSERT_NE(record, &PropertyRecord);
    ASSERT_EQ(record->xltype, xltypeMulti | xlbitDLLFree);
    ASSERT_EQ(record->val.arraySize.rows, 2);
    ASSERT_EQ(record->val.arraySize.columns, 2);
    const auto* cells = static_cast<const XLOPER*>(record->val.arraySize.data);
    ASSERT_EQ(cells[0].xltype, xltypeStr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[0].val.str) + 1, cells[0].val.str[0]), "T (\xB0" "C)");
    ASSERT_EQ(cells[1].xltype, xltypeNum);
    EXPECT_TRUE(sameDouble(cells[1].val.num, -0.0));
    ASSERT_EQ(cells[2].xltype, xltypeErr);
    EXPECT_EQ(cells[2].val.err, xlerrNum);
    ASSERT_EQ(cells[3].xltype, xltypeStr);
    EXPECT_EQ(cells[3].val.str[0], 255);
    releaseArrayRecord(record);

    for (const std::uint16_t error : {xlerrValue, xlerrNum}) {
        ArrayAnswer none;
        none.error = error;
        const XLOPER* answered = newArrayRecord(none);
        ASSERT_EQ(answered, &PropertyRecord);
        EXPECT_EQ(answered->xltype, xltypeErr);
        EXPECT_EQ(answered->val.err, error);
    }
    // Counts that do not match the cells are no array the host could read.
    ArrayAnswer mismatched = answer;
    mismatched.rows = 3;
    EXPECT_EQ(newArrayRecord(mismatched)->xltype, xltypeErr);
    releaseArrayRecord(&PropertyRecord);
    EXPECT_EQ(PropertyRecord.xltype, xltypeErr);
}
