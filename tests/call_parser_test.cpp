/*
 * Tests the command-line call parser: parseCall turns one line written as in a spreadsheet cell
 * into a name plus arguments or a readable error; cellTextOf suggests how an unquoted argument
 * should be written; callLinesOf and callLinesFrom split a file or stream into numbered call
 * lines. Errors are checked by substring, so each row pins only the part of the message that
 * matters.
 */
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/call_parser.h"
#include "tests/check_values.h"

using namespace korva;

// A leading "=", surrounding spaces and a trailing carriage return are dropped; TRUE and FALSE in
// any case become 1 and 0, and a quoted text stands in the numbers as 0.
TEST(CallParser, CallsWrittenAsInACell) {
    struct Row {
        const char* text;
        const char* name;
        std::vector<double> arguments;
    };
    const Row rows[] = {
        {"HofTP(25, 10, 1)", "HofTP", {25.0, 10.0, 1.0}},
        {"=psat(-50,1)", "psat", {-50.0, 1.0}},
        {"  Tsat ( 1.01325 , 1 )\r", "Tsat", {1.01325, 1.0}},
        {"F(1e3, -2.5E-2, +7, .5, 5.)", "F", {1000.0, -0.025, 7.0, 0.5, 5.0}},
        {"F(0.1)", "F", {0.1}},
        {"F_2()", "F_2", {}},
        // As a spreadsheet hands a boolean to a number argument.
        {"StateOf(\"PH\", 10, 250, 1, TRUE)", "StateOf", {0.0, 10.0, 250.0, 1.0, 1.0}},
        {"F(false, True, FALSE )", "F", {0.0, 1.0, 0.0}},
    };
    for (const Row& row : rows) {
        const CallParse parse = parseCall(row.text);
        ASSERT_TRUE(parse.ok) << row.text << ": " << parse.error;
        EXPECT_EQ(parse.call.name, row.name) << row.text;
        ASSERT_EQ(parse.call.arguments.size(), row.arguments.size()) << row.text;
        for (std::size_t k = 0; k < row.arguments.size(); ++k) {
            EXPECT_EQ(parse.call.arguments[k], row.arguments[k]) << row.text << " argument " << k + 1
                                                                 << " = " << show(parse.call.arguments[k]);
        }
    }
}

// Hexadecimal, inf, nan and exponent-only forms are refused as not a number, and a value too large
// for a double gets its own range message.
TEST(CallParser, MalformedCallsSayWhatIsWrong) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"", "empty call"},
        {"=", "empty call"},
        {"(1, 2)", "starts with a function name"},
        {"1abc(2)", "starts with a function name"},
        {"HofTP 25, 10, 1", "missing '('"},
        {"HofTP(25, 10, 1", "missing ')'"},
        {"HofTP(25, 10, 1) + 1", "one call per line, no arithmetic: '+ 1' follows the call to HofTP"},
        {"HofTP(25, 10, 1) HofTP(25, 10, 1)", "one call per line"},
        {"HofTP(25,,1)", "argument 2 of HofTP is empty"},
        {"HofTP(25, 10, )", "argument 3 of HofTP is empty"},
        {"HofTP(25, ten, 1)", "argument 2 of HofTP, 'ten', is not a number"},
        {"HofTP(25 10, 1)", "'25 10', is not a number"},
        {"HofTP(0x10, 1, 1)", "is not a number"},
        {"HofTP(inf, 1, 1)", "is not a number"},
        {"HofTP(nan, 1, 1)", "is not a number"},
        {"HofTP(1e, 1, 1)", "is not a number"},
        {"HofTP(-, 1, 1)", "is not a number"},
        {"HofTP(1e999, 1, 1)", "out of the range of a double"},
        {"HofTP((25), 1, 1)", "is not a number"},
    };
    for (const Row& row : rows) {
        const CallParse parse = parseCall(row.text);
        EXPECT_FALSE(parse.ok) << row.text;
        EXPECT_NE(parse.error.find(row.error), std::string::npos)
            << "'" << row.text << "' gave: " << parse.error;
    }
}

// Doubled quotes stand for one quote; commas, brackets and a hash inside quotes are kept as text;
// multi-byte UTF-8 passes through byte for byte.
TEST(CallParser, TextsInDoubleQuotes) {
    struct Row {
        const char* text;
        std::vector<std::optional<std::string>> texts;  // nothing where a number stands
        std::vector<double> numbers;                     // 0 where a text stands
    };
    // 255 bytes is the longest text accepted; row 544 shows 256 is refused.
    const std::string longest(255, 'x');
    const std::string longestCall = "F(\"" + longest + "\")";
    const Row rows[] = {
        {"CpOf(\"PH\", 10, 250, 1)", {"PH", std::nullopt, std::nullopt, std::nullopt}, {0, 10, 250, 1}},
        {"=PropertyOf( \"Cp\" ,\"P\",10, \"H\", 250,1)",
         {"Cp", "P", std::nullopt, "H", std::nullopt, std::nullopt}, {0, 0, 10, 0, 250, 1}},
        {"F(\"\")", {""}, {0}},
        {"F(\" a b \")", {" a b "}, {0}},
        {"F(\"say \"\"hi\"\"\")", {"say \"hi\""}, {0}},
        {"F(\"a, b) c\", 1)", {"a, b) c", std::nullopt}, {0, 1}},
        {"F(\"(\", \")\")", {"(", ")"}, {0, 0}},
        {"F(\"#\xC3\x9F\")", {"#\xC3\x9F"}, {0}},
        {longestCall.c_str(), {longest}, {0}},
    };
    for (const Row& row : rows) {
        const CallParse parse = parseCall(row.text);
        ASSERT_TRUE(parse.ok) << row.text << ": " << parse.error;
        ASSERT_EQ(parse.call.arguments.size(), row.numbers.size()) << row.text;
        for (std::size_t k = 0; k < row.numbers.size(); ++k) {
            const std::string* text = parse.call.textAt(k);
            if (row.texts[k]) {
                ASSERT_NE(text, nullptr) << row.text << " argument " << k + 1;
                EXPECT_EQ(*text, *row.texts[k]) << row.text << " argument " << k + 1;
            } else {
                EXPECT_EQ(text, nullptr) << row.text << " argument " << k + 1;
                EXPECT_EQ(parse.call.arguments[k], row.numbers[k]) << row.text << " argument " << k + 1;
            }
        }
    }
    // A call with no quoted argument leaves texts empty.
    EXPECT_TRUE(parseCall("Psat(25, 1)").call.texts.empty()) << "a call of numbers carries no texts";
}

// Each message says how to put the text right: close the quote, shorten it, or add a comma.
TEST(CallParser, MalformedTextsSayWhatToDo) {
    struct Row {
        std::string text;
        const char* error;
    };
    const Row rows[] = {
        {"CpOf(\"PH, 10, 250, 1)", "argument 1 of CpOf: the text \"PH, 10, 250, 1 has no closing double quote"},
        {"F(1, \"a\"\")", "argument 2 of F: the text \"a\"\" has no closing double quote; end it with \""},
        {"F(\"" + std::string(256, 'x') + "\")", "argument 1 of F is a text of 256 bytes; a text argument holds at most 255: shorten it"},
        {"F(\"a\" \"b\")", "argument 1 of F: '\"b\"' follows the text \"a\"; separate the arguments with commas"},
        {"F(\"a\"1)", "separate the arguments with commas"},
        {"F(\"a\",)", "argument 2 of F is empty"},
        {"CpOf(PH, 10, 250, 1)", "argument 1 of CpOf, 'PH', is not a number"},
    };
    for (const Row& row : rows) {
        const CallParse parse = parseCall(row.text);
        EXPECT_FALSE(parse.ok) << row.text;
        EXPECT_NE(parse.error.find(row.error), std::string::npos) << "'" << row.text << "' gave: " << parse.error;
    }
}

// The suggestion for an argument written without double quotes: the user's
// own quotes are dropped, so 'PH' from a shell habit becomes "PH", not "'PH'".
TEST(CallParser, ABareTextIsSuggestedAsACellWritesIt) {
    struct Row {
        const char* bare;
        const char* suggested;
    };
    const Row rows[] = {
        {"PH", "\"PH\""},
        {"'PH'", "\"PH\""},
        {"\u2018PH\u2019", "\"PH\""},
        {"\u201CPH\u201D", "\"PH\""},
        {"''", "\"\""},
        {"'PH", "\"'PH\""},
        {"'", "\"'\""},
        {"P'H", "\"P'H\""},
        {"'P\"H'", "\"P\"\"H\""},
        {"''PH''", "\"'PH'\""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cellTextOf(row.bare), row.suggested) << row.bare;
    }
}

// 301 arguments are refused.
TEST(CallParser, TooManyArgumentsAreRefused) {
    std::string text = "F(1";
    for (int k = 0; k < 300; ++k) {
        text += ",1";
    }
    const CallParse parse = parseCall(text + ")");
    EXPECT_FALSE(parse.ok);
    EXPECT_NE(parse.error.find("too many arguments"), std::string::npos) << parse.error;
}

// Line numbers count every physical line from 1, comment and blank lines included; a CRLF ending,
// a trailing comment and its spaces are dropped; a last line with no newline is still kept.
TEST(CallParser, FileLinesDropCommentsAndBlanks) {
    const std::string file =
        "# a saturation table\r\n"
        "Psat(25, 1)   # trailing comment\r\n"
        "\n"
        "   \t\n"
        "  # indented comment\n"
        "HofTP(25, 10, 1)";
    const std::vector<CallLine> lines = callLinesOf(file);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].lineNumber, 2);
    EXPECT_EQ(lines[0].text, "Psat(25, 1)");
    EXPECT_EQ(lines[1].lineNumber, 6);
    EXPECT_EQ(lines[1].text, "HofTP(25, 10, 1)");
    EXPECT_TRUE(callLinesOf("").empty());
}

// What Windows editors and a spreadsheet's "CSV UTF-8" put first is no part of the call.
TEST(CallParser, AByteOrderMarkStartsNoCall) {
    const std::string file = "\xEF\xBB\xBFHofTP(25, 10, 1)\nPsat(25, 1)\n";
    std::istringstream stream(file);
    const CallFile read = callLinesFrom(stream);
    ASSERT_TRUE(read.error.empty()) << read.error;
    for (const std::vector<CallLine>& lines : {callLinesOf(file), read.lines}) {
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_EQ(lines[0].text, "HofTP(25, 10, 1)");
        EXPECT_TRUE(parseCall(lines[0].text).ok);
        EXPECT_EQ(lines[1].text, "Psat(25, 1)");
    }
    // Only at the start of the file.
    EXPECT_EQ(callLinesOf("Psat(25, 1)\n\xEF\xBB\xBFPsat(25, 1)\n")[1].text, "\xEF\xBB\xBFPsat(25, 1)");
}

// A file that is no call file (a device, a binary) is refused at its first
// long line, not read into memory whole.
TEST(CallParser, AFileLineHasABound) {
    const std::string longest = "#" + std::string(maxCallLineLength - 1, 'x');
    std::istringstream fits("Psat(25, 1)\n" + longest + "\nVg(0, 1)");
    const CallFile read = callLinesFrom(fits);
    ASSERT_TRUE(read.error.empty()) << read.error;
    ASSERT_EQ(read.lines.size(), 2U);
    EXPECT_EQ(read.lines[1].lineNumber, 3);
    for (const std::string& text : {"Psat(25, 1)\n" + longest + "x\n", "Psat(25, 1)\n" + std::string(1 << 20, '\0')}) {
        std::istringstream tooLong(text);
        const CallFile refused = callLinesFrom(tooLong);
        EXPECT_NE(refused.error.find("line 2 is longer than 65536 bytes"), std::string::npos) << refused.error;
    }
}

// Only a hash outside quotes starts a comment, even when quotes follow it in the comment.
TEST(CallParser, AHashInsideQuotesStartsNoComment) {
    const std::vector<CallLine> lines = callLinesOf("CpOf(\"#PH\", 10, 250, 1)  # \"quoted\" comment\n");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].text, "CpOf(\"#PH\", 10, 250, 1)");
}
