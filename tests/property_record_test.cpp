#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/counted_text.h"
#include "tests/same_double.h"
#include "worksheet/outcome_errors.h"
#include "worksheet/property_record.h"
#include "worksheet/text_argument.h"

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
