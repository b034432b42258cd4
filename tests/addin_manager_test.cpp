/*
 * Tests the add-in's notice formatting and its add-in-manager exports by calling them through the
 * test host and checking what the host logged. Notice tests check that the text is length-prefixed
 * and cut to its buffer. The manager tests check that add and remove show one alert carrying the
 * build stamp, that the name query answers only action 1, that on-demand registration always
 * refuses, and that close leaves registration untouched. On Windows the DLL entry point is also
 * called directly.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "addin/notices.h"
#include "tests/addin_fixture.h"
#include "tests/test_tables.h"

using namespace korva;

#if defined(_WIN32)
#include <windows.h>
// Declared here so the test can call the add-in's entry point as an ordinary function.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
#endif

namespace {

using CountEntry = int(KORVA_CALL*)();
using RecordEntry = XLOPER*(KORVA_CALL*)(XLOPER*);

// The first byte is the length, read as unsigned so lengths from 128 to 255 stay positive. For
// example, {3, 'a', 'b', 'c'} gives "abc".
std::string lengthPrefixed(const char* buffer) {
    return {buffer + 1, static_cast<unsigned char>(buffer[0])};
}

XLOPER integerRecord(std::int16_t w) {
    XLOPER record{};
    record.xltype = xltypeInt;
    record.val.w = w;
    return record;
}

XLOPER numberRecord(double x) {
    XLOPER record{};
    record.xltype = xltypeNum;
    record.val.num = x;
    return record;
}

// The stamp the compiler wrote, worked out from the epoch the build was
// given (in UTC, as the compiler takes it), by the civil-calendar rule.
#if defined(KORVA_SOURCE_DATE_EPOCH)
std::string expectedStamp() {
    // Converts the epoch seconds to a civil date with the year counted from March, so a leap day
    // falls last. An era is 400 years of 146097 days, and mp counts months from March.
    const long long seconds = KORVA_SOURCE_DATE_EPOCH;
    const long long days = seconds / 86400;
    const long long daySeconds = seconds % 86400;
    const long long z = days + 719468;
    const long long era = z / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp values 10 and 11 are January and February, which belong to the next civil year, hence the
    // year step below.
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    // %2lld pads a one-digit day with a space, as in "Mmm  d", matching the compiler's date
    // format.
    std::snprintf(text, sizeof text, "%s %2lld %lld at %02lld:%02lld:%02lld", months[month - 1], day,
                  year, daySeconds / 3600, daySeconds / 60 % 60, daySeconds % 60);
    return text;
}
#endif

}  // namespace

TEST(Notices, FormattedWithTheStampGiven) {
    struct Row {
        const char* event;
        BuildStamp stamp;
        int length;
        const char* text;
    };
    // Removed is one character longer than Loaded, hence 76 against 75. The third row checks that
    // the seconds come from the stamp given.
    const Row rows[] = {
        {"Loaded", {"Oct  2 2019", "09:25:06"}, 75,
         "KORVA-583 Thermodynamic Properties Loaded!\nbuilt on Oct  2 2019 at 09:25:06"},
        {"Removed", {"Oct  2 2019", "09:25:06"}, 76,
         "KORVA-583 Thermodynamic Properties Removed!\nbuilt on Oct  2 2019 at 09:25:06"},
        {"Removed", {"Oct  2 2019", "09:25:04"}, 76,
         "KORVA-583 Thermodynamic Properties Removed!\nbuilt on Oct  2 2019 at 09:25:04"},
    };
    for (const Row& row : rows) {
        char notice[noticeBufferSize];
        EXPECT_EQ(formatNotice(notice, row.event, row.stamp), row.length) << row.text;
        // The returned length and the leading length byte must agree.
        EXPECT_EQ(static_cast<unsigned char>(notice[0]), row.length) << row.text;
        EXPECT_EQ(lengthPrefixed(notice), row.text);
    }
}

TEST(Notices, OverlongTextIsCutToTheBuffer) {
    const std::string longDate(300, 'x');
    char notice[noticeBufferSize];
    // A 300-character date overflows the buffer, and the text is cut to 254 characters.
    EXPECT_EQ(formatNotice(notice, "Loaded", {longDate.c_str(), "09:25:06"}), 254);
    // Checks that the cut keeps the start: the heading up to the first letter of "built".
    EXPECT_EQ(lengthPrefixed(notice).substr(0, 44), "KORVA-583 Thermodynamic Properties Loaded!\nb");
}

using AddinManager = AddinTest;

TEST_F(AddinManager, AddAndRemoveShowTheBuildStamp) {
    struct Row {
        const char* entry;
        const char* heading;
        std::size_t length;
    };
    const Row rows[] = {{"xlAutoAdd", " Loaded!\nbuilt on ", 75}, {"xlAutoRemove", " Removed!\nbuilt on ", 76}};
    for (const Row& row : rows) {
        restartHost();
        // Each entry must return 1 and raise exactly one alert, of type 2.
        EXPECT_EQ(addinEntry<CountEntry>(row.entry)(), 1) << row.entry;
        ASSERT_EQ(hostLog().alerts.size(), 1U) << row.entry;
        const ShownAlert& alert = hostLog().alerts[0];
        EXPECT_EQ(alert.type, 2);
        // The stamp has a fixed width, so the whole message length is fixed.
        EXPECT_EQ(alert.message.size(), row.length) << alert.message;
        const std::string heading = std::string(addInTitleText) + row.heading;
        ASSERT_EQ(alert.message.substr(0, heading.size()), heading);
        const std::string stamp = alert.message.substr(heading.size());
#if defined(KORVA_SOURCE_DATE_EPOCH)
        EXPECT_EQ(stamp, expectedStamp());
#else
        // "Mmm dd yyyy at hh:mm:ss"
        ASSERT_EQ(stamp.size(), 23U) << stamp;
        // Offsets in "Mmm dd yyyy at hh:mm:ss": " at " fills positions 11-14, and the colons sit
        // at 17 and 20.
        EXPECT_EQ(stamp.substr(11, 4), " at ") << stamp;
        EXPECT_EQ(stamp[17], ':') << stamp;
        EXPECT_EQ(stamp[20], ':') << stamp;
#endif
        // Showing the notice must register no function.
        EXPECT_TRUE(hostLog().functions.empty());
    }
}

TEST_F(AddinManager, NameQueryAnswersTheTitleForActionOneOnly) {
    const auto info = addinEntry<RecordEntry>("xlAddInManagerInfo");
    struct Row {
        const char* action;
        XLOPER record;
        bool title;
    };
    XLOPER text{};
    text.xltype = xltypeStr;
    unsigned char one[] = {1, '1'};
    text.val.str = one;
    // The rows run in order, so each row also checks that the previous reply is not carried over.
    const Row rows[] = {
        {"integer 1", integerRecord(1), true},
        {"number 1", numberRecord(1.0), true},
        {"integer 2", integerRecord(2), false},
        {"integer 0", integerRecord(0), false},
        {"number 2", numberRecord(2.0), false},
        // Answered right after a 1: a coercion the host refuses must not
        // leave that answer behind.
        {"text the host cannot coerce", text, false},
        {"integer 1 again", integerRecord(1), true},
        {"number beyond the integers", numberRecord(1e9), false},
    };
    for (const Row& row : rows) {
        XLOPER action = row.record;
        const XLOPER* reply = info(&action);
        ASSERT_NE(reply, nullptr) << row.action;
        if (row.title) {
            ASSERT_EQ(reply->xltype, xltypeStr) << row.action;
            // The length byte of the title reply.
            EXPECT_EQ(reply->val.str[0], 34) << row.action;
            EXPECT_EQ(textOfRecord(*reply), addInTitleText) << row.action;
        } else {
            EXPECT_EQ(reply->xltype, xltypeErr) << row.action;
            EXPECT_EQ(reply->val.err, xlerrValue) << row.action;
        }
    }
    EXPECT_TRUE(hostLog().functions.empty());
    EXPECT_TRUE(hostLog().alerts.empty());
}

TEST_F(AddinManager, RegistrationOnDemandRegistersNothing) {
    const auto autoRegister = addinEntry<RecordEntry>("xlAutoRegister");
    unsigned char psat[] = {4, 'P', 's', 'a', 't'};
    unsigned char unknown[] = {7, 'N', 'o', 'S', 'u', 'c', 'h', 'F'};
    XLOPER known{};
    known.xltype = xltypeStr;
    known.val.str = psat;
    XLOPER other = known;
    other.val.str = unknown;
    XLOPER number = numberRecord(3.0);
    // A known name, an unknown name, a number and a null pointer are all answered with a value
    // error.
    for (XLOPER* name : {&known, &other, &number, static_cast<XLOPER*>(nullptr)}) {
        const XLOPER* reply = autoRegister(name);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->xltype, xltypeErr);
        EXPECT_EQ(reply->val.err, xlerrValue);
    }
    // Refusing must not call the host at all.
    EXPECT_EQ(hostLog().operations, 0);
    EXPECT_TRUE(hostLog().functions.empty());
}

// Opening registers the functions, and closing must neither call the host nor drop them, so Psat
// still evaluates afterwards.
TEST_F(AddinManager, CloseLeavesTheFunctionsRegistered) {
    ASSERT_EQ(addinEntry<CountEntry>("xlAutoOpen")(), 1);
    const int operations = hostLog().operations;
    EXPECT_EQ(addinEntry<CountEntry>("xlAutoClose")(), 1);
    EXPECT_EQ(hostLog().operations, operations);
    EXPECT_EQ(hostLog().functions.size(), static_cast<std::size_t>(worksheetFunctionCount));
    const Evaluation psat = evaluateCall(loadedAddin(), ParsedCall{"Psat", {25.0, 1.0}});
    EXPECT_TRUE(psat.ok) << psat.error;
}

#if defined(_WIN32)
// A null module handle and all four notification reasons must each return TRUE.
TEST(DllEntry, AnswersSuccessForEveryNotification) {
    for (const DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), TRUE) << "reason " << reason;
    }
}
#endif
