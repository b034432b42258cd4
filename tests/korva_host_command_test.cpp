/*
 * Runs korva-host in process through runKorvaHost, with output and error captured in string
 * streams. It checks listing, printed results, CSV, call files, the parse-only JSON mode, and the
 * message and exit code of each mistake. Both the worksheet add-in and its companion are
 * exercised. Expected numbers come from calling the exports directly (::Psat, ::Vg) or from the
 * core's propertyOf, so these tests check the host's path rather than the property values. Exit 2
 * marks a usage or call-file mistake, and exit 1 a failed load, registration or call. Two tests
 * open the companion with openAddin and call evaluateCall without the command.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/call_parser.h"
#include "command_line/korva_host_command.h"
#include "command_line/loaded_addin.h"
#include "command_line/number_text.h"
#include "tests/heap_count.h"
#include "tests/test_tables.h"
#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "properties/property_list.h"
#include "addin/worksheet_exports.h"

using namespace korva;

namespace {

// One run's exit code and everything written to standard output and standard error.
struct HostRun {
    int code;
    std::string out;
    std::string err;
};

// No child process is started: runKorvaHost writes into the two string streams, whose texts are
// returned with the code.
HostRun korvaHost(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = runKorvaHost(arguments, out, err);
    return {code, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(KorvaHost, ListShowsTheFunctionWizardsView) {
    const HostRun run = korvaHost({KORVA_ADDIN_FILE, "--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(contains(run.out, std::string("add-in: ") + addInTitleText + "\n")) << run.out;
    EXPECT_TRUE(contains(run.out, std::string("category: ") + addInTitleText + "\n")) << run.out;
    // The listing's layout: two spaces, name(arguments), two spaces, help. Each argument follows
    // on a line indented six spaces.
    EXPECT_TRUE(contains(run.out, "  Psat(Ts, units)  saturation pressure\n"
                                  "      Ts: saturation temperature\n"
                                  "      units: units (0-7)\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "  HofTP(T, P, units)  enthalpy\n"
                                  "      T: temperature\n"
                                  "      P: pressure\n"))
        << run.out;
    // Each expected function must appear indented and followed by "(", so a name that is only a
    // prefix of another does not pass.
    for (const ExpectedFunction& f : expectedFunctions()) {
        EXPECT_TRUE(contains(run.out, std::string("  ") + f.name + "(")) << f.name;
    }
}

TEST(KorvaHost, CallsPrintSeventeenDigits) {
    // A call is echoed exactly as written, leading "=" and lower case included. "=tsat(10,1)"
    // still reaches Tsat, as its expected value shows.
    const HostRun run = korvaHost({KORVA_ADDIN_FILE, "Psat(25, 1)", "=tsat(10,1)"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Psat(25, 1) = " + numberText(::Psat(25.0, 1)->val.num) + "\n" +
                           "=tsat(10,1) = " + numberText(::Tsat(10.0, 1)->val.num) + "\n");
}

TEST(KorvaHost, FileOfCallsAsCsv) {
    const std::string path = testing::TempDir() + "korva_host_calls.txt";
    {
        std::ofstream file(path);
        // A comment line, a trailing comment after a call, and a blank line; only the two calls
        // produce rows.
        file << "# saturation\nPsat(25, 1)  # at 25 degC\n\nVg(0, 1)\n";
    }
    const HostRun run = korvaHost({KORVA_ADDIN_FILE, "--csv", "--file", path});
    // Removed before the ASSERT so a failing run does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(run.code, 0) << run.err;
    // The CSV header comes first, and each call is quoted in the first column.
    EXPECT_EQ(run.out, "call,result\n\"Psat(25, 1)\"," + numberText(::Psat(25.0, 1)->val.num) +
                           "\n\"Vg(0, 1)\"," + numberText(::Vg(0.0, 1)->val.num) + "\n");
}

TEST(KorvaHost, MistakesGiveAMessageAndAFailingExit) {
    struct Row {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    };
    // Each message is matched as a substring of standard error. One row requires a trailing
    // newline after the quoted word. In the last row, refusing the 3rd register call leaves 2
    // registered before xlAutoOpen answers 0.
    const Row rows[] = {
        {{}, 2, "no add-in given"},
        {{KORVA_ADDIN_FILE}, 2, "nothing to do"},
        {{KORVA_ADDIN_FILE, "--frobnicate"}, 2, "unknown option --frobnicate"},
        {{KORVA_ADDIN_FILE, "--file"}, 2, "--file needs a value"},
        {{KORVA_ADDIN_FILE, "--file", "/no/such/calls.txt"}, 2, "cannot read the call file /no/such/calls.txt"},
        {{KORVA_ADDIN_FILE, "--refuse", "two", "Psat(25, 1)"}, 2, "--refuse takes a register call number"},
        {{"/no/such/addin.so", "--list"}, 1, "cannot load /no/such/addin.so"},
        {{KORVA_CALLBACK_LIBRARY_FILE, "--list"}, 1, "exports no xlAutoOpen"},
        {{KORVA_ADDIN_FILE, "Nope(1, 2)"}, 1, "no function Nope is registered"},
        {{KORVA_ADDIN_FILE, "Psat(25)"}, 1, "Psat takes 2 arguments (Ts, units), not 1"},
        {{KORVA_ADDIN_FILE, "Psat(25, 1, 1)"}, 1, "Psat takes 2 arguments (Ts, units), not 3"},
        {{KORVA_ADDIN_FILE, "Psat(hot, 1)"}, 1, "argument 1 of Psat, 'hot', is not a number\n"},
        {{KORVA_ADDIN_FILE, "HofTP(25, 10, 1) + 1"}, 1, "one call per line, no arithmetic: '+ 1' follows the call"},
        // The add-ins' paths as the host spells them (under Wine a drive letter and backslashes).
        {{KORVA_ADDIN_FILE, "CpOf(\"PH\", 10, 250, 1)"}, 1, "CpOf is a property function of the companion add-in "},
        {{KORVA_ADDIN_FILE, "CpOf(\"PH\", 10, 250, 1)"}, 1, "KORVAX"},
        {{KORVA_ADDIN_FILE, "Psat(25, 1.5)"}, 1, "argument 2 of Psat is a 32-bit whole number"},
        {{KORVA_ADDIN_FILE, "Psat(25, 1e10)"}, 1, "argument 2 of Psat is a 32-bit whole number"},
        {{KORVA_ADDIN_FILE, "Psat(25, 1", "Psat(25, 1)"}, 1, "1 of 2 calls failed"},
        {{KORVA_ADDIN_FILE, "--refuse", "3", "Psat(25, 1)"}, 1, "xlAutoOpen answered 0 after registering 2"},
    };
    for (const Row& row : rows) {
        const HostRun run = korvaHost(row.arguments);
        std::string command;
        for (const std::string& argument : row.arguments) {
            command += " " + argument;
        }
        // The arguments are joined back into a command line so a failure shows what was run.
        EXPECT_EQ(run.code, row.code) << "korva-host" << command << "\n" << run.err;
        EXPECT_TRUE(contains(run.err, row.message)) << "korva-host" << command << " said:\n" << run.err;
    }
}

TEST(KorvaHost, RefusedRegistrationShowsTheAlert) {
    // --refuse 1 refuses the first registration, so no function is registered. The add-in's alert
    // is printed to standard error and the run exits 1.
    const HostRun run = korvaHost({KORVA_ADDIN_FILE, "--refuse", "1", "--list"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(contains(run.err, "alert: Error: Failed to register the XLL!\n")) << run.err;
}

namespace {

// What the core answers for a call of the companion, as korva-host prints it.
std::string coreAnswer(Property property, const char* code, double a, double b, UnitSystem units) {
    // Empty when the outcome carries no number, so callers assert it non-empty before comparing.
    const PropertyResult result = propertyOf(property, code, a, b, units);
    return hasNumber(result.outcome) ? numberText(result.value) : "";
}

}  // namespace

TEST(KorvaHost, CompanionCallsWithTextsAndTheirErrorValues) {
    // An error value is a result, not a failure: the run exits 0 with nothing on standard error,
    // and the reason follows in parentheses.
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "CpOf(\"PH\", 10, 250, 1)", "=cpof(\"hp\",250,10,1)",
                                   "PropertyOf(\"Cp\", \"P\", 10, \"H\", 250, 1)", "TOf(\"TP\", 2000, 1000, 7)",
                                   "CpOf(\"ZZ\", 10, 250, 1)"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string cp = coreAnswer(Property::Cp, "PH", 10.0, 250.0, 1);
    ASSERT_FALSE(cp.empty());
    // "hp" with 250, 10 and the general PropertyOf form give the same Cp as "PH" with 10, 250. The
    // pair text is read in either order and either case.
    EXPECT_EQ(run.out, "CpOf(\"PH\", 10, 250, 1) = " + cp + "\n" +
                           "=cpof(\"hp\",250,10,1) = " + cp + "\n" +
                           "PropertyOf(\"Cp\", \"P\", 10, \"H\", 250, 1) = " + cp + "\n" +
                           "TOf(\"TP\", 2000, 1000, 7) = #NUM!  (" + reasonOfCall("T", "TP", 2000, 1000, 7) + ")\n" +
                           "CpOf(\"ZZ\", 10, 250, 1) = #VALUE!  (" + reasonOfCall("Cp", "ZZ", 10, 250, 1) + ")\n");
    EXPECT_EQ(run.err, "");
}

TEST(KorvaHost, CompanionCsvKeepsTwoColumnsAndGivesReasonsApart) {
    const std::string path = testing::TempDir() + "korva_host_texts.txt";
    {
        std::ofstream file(path);
        // The hash inside the quoted code is part of the text; the comment starts only at the
        // second, unquoted one.
        file << "CpOf(\"#PH\", 10, 250, 1)  # a hash inside quotes is no comment\nXOf(\"TX\", 20, 0.25, 1)\n";
    }
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "--csv", "--file", path});
    std::remove(path.c_str());
    ASSERT_EQ(run.code, 0) << run.err;
    // Quotes inside the call are doubled in CSV. The error value fills the result cell and its
    // reason goes to standard error as path:line.
    EXPECT_EQ(run.out, "call,result\n\"CpOf(\"\"#PH\"\", 10, 250, 1)\",#VALUE!\n\"XOf(\"\"TX\"\", 20, 0.25, 1)\"," +
                           coreAnswer(Property::X, "TX", 20.0, 0.25, 1) + "\n");
    EXPECT_EQ(run.err, "korva-host: " + path + ":1: CpOf(\"#PH\", 10, 250, 1): #VALUE!: " +
                           reasonOfCall("Cp", "#PH", 10, 250, 1) + "\n");
}

TEST(KorvaHost, CompanionListShowsTextArguments) {
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "--list"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The help macros are concatenated as string literals, so the expected text follows whatever
    // the macros hold.
    EXPECT_TRUE(contains(run.out, "add-in: KORVA-583 Exact Properties\ncategory: KORVA-583 Exact Properties\n"
                                  "  TOf(inputs, a, b, units)  temperature\n"
                                  "      inputs: " KORVA_PAIR_ARGUMENT_HELP "\n"
                                  "      a: " KORVA_FIRST_ARGUMENT_HELP "\n"
                                  "      b: " KORVA_SECOND_ARGUMENT_HELP "\n"
                                  "      units: units (0-7)\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "  PropertyOf(output, input1, value1, input2, value2, units)  " KORVA_GENERAL_FUNCTION_HELP
                                  "\n      output: " KORVA_OUTPUT_ARGUMENT_HELP "\n"))
        << run.out;
    // Each property of propertyList must be listed as a NameOf function with four arguments and
    // its help.
    for (const PropertyInfo& info : propertyList) {
        EXPECT_TRUE(contains(run.out, "  " + std::string(info.name) + "Of(inputs, a, b, units)  " + info.help + "\n"))
            << info.name;
    }
}

TEST(KorvaHost, CompanionMistakesSayWhatToDo) {
    struct Row {
        std::string call;
        const char* message;
    };
    // The length rows: a text of 256 bytes is refused and 255 is the stated limit. A text without
    // quotes, in single quotes or given as a number, and a number given as a text, each get their
    // own message.
    const Row rows[] = {
        {"CpOf(\"PH, 10, 250, 1)", "the text \"PH, 10, 250, 1 has no closing double quote; end it with \""},
        {"CpOf(\"" + std::string(256, 'P') + "\", 10, 250, 1)", "is a text of 256 bytes; a text argument holds at most 255: shorten it"},
        {"CpOf(PH, 10, 250, 1)", "argument 1 of CpOf is a text: write it in double quotes, e.g. \"PH\""},
        {"CpOf('PH', 10, 250, 1)", "argument 1 of CpOf is a text: write it in double quotes, e.g. \"PH\"\n"},
        {"CpOf(1, 10, 250, 1)", "argument 1 of CpOf (inputs) is a text: write it in double quotes, e.g. \"PH\", not 1"},
        {"CpOf(\"PH\", \"10\", 250, 1)", "argument 2 of CpOf (a) is a number, not the text \"10\""},
        {"CpOf(\"PH\", 10, 250, \"1\")", "argument 4 of CpOf (units) is a number, not the text \"1\""},
        {"PropertyOf(\"Cp\", \"P\", 10, \"H\", 250)", "PropertyOf takes 6 arguments (output, input1, value1, input2, value2, units), not 5"},
        {"StateOf(\"PH\", 10, 250)", "StateOf takes 4 or 5 arguments (inputs, a, b, units, across), not 3"},
        {"StateOf(\"PH\", 10, 250, 1, 0, 0)", "StateOf takes 4 or 5 arguments"},
        {"SaturationTable(\"T\", 20, 30, 10)", "SaturationTable takes 5 arguments"},
        {"HofTP(25, 10, 1)", " is a worksheet function of the add-in "},
    };
    for (const Row& row : rows) {
        const HostRun run = korvaHost({KORVA_COMPANION_FILE, row.call});
        EXPECT_EQ(run.code, 1) << row.call;
        EXPECT_TRUE(contains(run.err, row.message)) << row.call << " said:\n" << run.err;
    }
}

// The worksheet functions' file named from the companion's, as the other way round.
TEST(KorvaHost, AWorksheetFunctionOnTheCompanionNamesItsFile) {
    // The call's case is kept in the message. The regex accepts either file width, any extension
    // and any directory prefix without spaces.
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "hoftp(25, 10, 1)"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(std::regex_search(run.err, std::regex("hoftp is a worksheet function of the add-in \\S*KORVA(64|32)\\.\\w+, "
                                                      "not of \\S*KORVAX(64|32)\\.\\w+; give korva-host that add-in")))
        << run.err;
}

// StateOf's fifth argument may be left out, as in the Office add-in and in
// Excel (which passes 0), and takes TRUE or FALSE as Excel does.
TEST(KorvaHost, StateOfTakesFourArgumentsOrABoolean) {
    // Each line's cell and value, whatever the call was written as.
    const auto cellsOf = [](const std::string& csv) {
        // Keeps each line from its last ")[", so the cell label and value are compared whatever
        // the call was written as. Lines without it, such as the header, are kept whole.
        std::istringstream lines(csv);
        std::string cells;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.rfind(")[");
            cells += (at == std::string::npos ? line : line.substr(at)) + "\n";
        }
        return cells;
    };
    const HostRun down = korvaHost({KORVA_COMPANION_FILE, "--csv", "StateOf(\"PH\", 10, 250, 1, 0)"});
    const HostRun across = korvaHost({KORVA_COMPANION_FILE, "--csv", "StateOf(\"PH\", 10, 250, 1, 1)"});
    ASSERT_EQ(down.code, 0) << down.err;
    ASSERT_EQ(across.code, 0) << across.err;
    // Down (0) and across (1) must differ, or the comparisons below could not tell which was
    // chosen.
    ASSERT_NE(cellsOf(down.out), cellsOf(across.out));
    const struct {
        const char* call;
        const HostRun& same;
    } rows[] = {
        {"StateOf(\"PH\", 10, 250, 1)", down},
        {"StateOf(\"PH\", 10, 250, 1, FALSE)", down},
        {"StateOf(\"PH\", 10, 250, 1, true)", across},
    };
    for (const auto& row : rows) {
        const HostRun run = korvaHost({KORVA_COMPANION_FILE, "--csv", row.call});
        ASSERT_EQ(run.code, 0) << row.call << ": " << run.err;
        EXPECT_EQ(cellsOf(run.out), cellsOf(row.same.out)) << row.call;
    }
}

// A call file saved with a byte-order mark reads as without; a file that is
// no call file is refused at its first long line with a message and exit 2.
TEST(KorvaHost, CallFilesWithAByteOrderMarkOrNoLinesAtAll) {
    const std::string path = testing::TempDir() + "korva_host_bom.txt";
    {
        std::ofstream file(path, std::ios::binary);
        // A UTF-8 byte-order mark and CRLF line ends. Both must be stripped for the CSV to match
        // the plain file's.
        file << "\xEF\xBB\xBFPsat(25, 1)\r\nVg(0, 1)\r\n";
    }
    const HostRun bom = korvaHost({KORVA_ADDIN_FILE, "--csv", "--file", path});
    ASSERT_EQ(bom.code, 0) << bom.err;
    EXPECT_EQ(bom.out, "call,result\n\"Psat(25, 1)\"," + numberText(::Psat(25.0, 1)->val.num) + "\n\"Vg(0, 1)\"," +
                           numberText(::Vg(0.0, 1)->val.num) + "\n");
    {
        std::ofstream file(path, std::ios::binary);
        // The second line is one byte over maxCallLineLength; the expected message names 65536.
        file << "Psat(25, 1)\n" << std::string(maxCallLineLength + 1, '\0');
    }
    const HostRun binary = korvaHost({KORVA_ADDIN_FILE, "--file", path});
    std::remove(path.c_str());
    EXPECT_EQ(binary.code, 2);
    // Exit 2 with nothing on standard output: the whole file is refused before its good first line
    // is evaluated.
    EXPECT_TRUE(contains(binary.err, "korva-host: cannot read the call file " + path +
                                         ": line 2 is longer than 65536 bytes; a call file holds one call a line"))
        << binary.err.substr(0, 400);
    EXPECT_EQ(binary.out, "");
}

// A call made in code, past the parser, is held to the same limit: a longer
// text is refused, never cut to another code.
TEST(KorvaHost, EvaluationRefusesATextACountByteCannotSay) {
    // openResult is what xlAutoOpen answered; 1 is needed before any call.
    const LoadedAddin addin = openAddin(KORVA_COMPANION_FILE, HostSettings{});
    ASSERT_EQ(addin.openResult, 1) << addin.error;
    // The numbers hold a 0.0 placeholder at the text's position; the code itself goes in texts.
    ParsedCall call{"CpOf", {0.0, 10.0, 250.0, 1.0}};
    // "PH" plus 254 spaces is 256 bytes, one more than a text argument holds.
    call.texts = {"PH" + std::string(254, ' ')};
    const Evaluation refused = evaluateCall(addin, call);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(contains(refused.error, "argument 1 of CpOf is a text of 256 bytes")) << refused.error;
    // 255 bytes is accepted, and the padded code still gives the answer for "PH".
    call.texts = {"PH" + std::string(253, ' ')};
    const Evaluation longest = evaluateCall(addin, call);
    ASSERT_TRUE(longest.ok) << longest.error;
    // An errorValue of 0 means a number was answered, not an error value.
    EXPECT_EQ(longest.errorValue, 0);
    EXPECT_EQ(numberText(longest.value), coreAnswer(Property::Cp, "PH", 10.0, 250.0, 1));
}

// Quotes in a call of the worksheet functions are a mistake like any other.
TEST(KorvaHost, TextsForTheWorksheetFunctionsAreRefused) {
    const HostRun run = korvaHost({KORVA_ADDIN_FILE, "Psat(\"25\", 1)"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(contains(run.err, "argument 1 of Psat (Ts) is a number, not the text \"25\"")) << run.err;
}

TEST(KorvaHost, HelpShowsTheUsage) {
    for (const char* option : {"--help", "-h"}) {
        // Help needs no add-in and writes only to standard output, with the usage line first.
        const HostRun run = korvaHost({option});
        EXPECT_EQ(run.code, 0) << option;
        EXPECT_EQ(run.out.rfind("usage: korva-host ADDIN --list\n", 0), 0u) << option << ":\n" << run.out;
        EXPECT_TRUE(contains(run.out, "--file F")) << run.out;
        EXPECT_EQ(run.err, "") << option;
    }
}

// --parse: the calls as the parser reads them, for the other hosts' tests,
// with no add-in: a text as a JSON string (a quote written twice in the call
// is one quote, a backslash escaped), a number as the double read, to the bit.
TEST(KorvaHost, ParseWritesTheCallsAsJsonLines) {
    const std::string path = ::testing::TempDir() + "korva_host_parse_calls.txt";
    // The temporary stream is flushed and closed at the end of this statement, before korva-host
    // reads the file.
    std::ofstream(path) << "# a comment\n\nCpOf(\"P\"\"h\\\", -0, 0.1, 1)  # why\n=Psat(1e-310, 7)\n";
    // Command-line calls are written before the file's, and a file call's "where" gives path:line
    // counting comment and blank lines.
    const HostRun run = korvaHost({"--parse", "PropertyOf(\"Cp\", \"T\", 300, \"P\", 5000, 7)", "--file", path});
    std::remove(path.c_str());
    // The file's path as a JSON string: a Windows path's backslashes escaped.
    std::string where;
    // Backslashes are doubled so the expected path is a valid JSON string.
    for (const char c : path) {
        where += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    ASSERT_EQ(run.code, 0) << run.err;
    // -0 keeps its sign. 0.1 prints as 0.10000000000000001 and the subnormal 1e-310 as
    // 9.9999999999999694e-311, so each number is the exact double read. A doubled quote in the
    // call is one quote in the JSON string.
    EXPECT_EQ(run.out,
              "{\"where\": \"command line\", \"call\": \"PropertyOf(\\\"Cp\\\", \\\"T\\\", 300, \\\"P\\\", 5000, 7)\", "
              "\"name\": \"PropertyOf\", \"arguments\": [\"Cp\", \"T\", 300, \"P\", 5000, 7]}\n"
              "{\"where\": \"" + where + ":3\", \"call\": \"CpOf(\\\"P\\\"\\\"h\\\\\\\", -0, 0.1, 1)\", "
              "\"name\": \"CpOf\", \"arguments\": [\"P\\\"h\\\\\", -0, 0.10000000000000001, 1]}\n"
              "{\"where\": \"" + where + ":4\", \"call\": \"=Psat(1e-310, 7)\", \"name\": \"Psat\", "
              "\"arguments\": [9.9999999999999694e-311, 7]}\n");

    // The bad call makes the exit 1, but the good call beside it is still written.
    const HostRun wrong = korvaHost({"--parse", "Psat(25, 1", "HofTP(1, 2, 3)"});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(contains(wrong.err, "command line: Psat(25, 1: missing ')'")) << wrong.err;
    EXPECT_TRUE(contains(wrong.out, "\"name\": \"HofTP\"")) << "a good call is written beside a bad one";
    // CSV formats evaluated results, which --parse never produces, so the combination is a usage
    // mistake.
    EXPECT_EQ(korvaHost({"--parse", "--csv", "Psat(25, 1)"}).code, 2) << "--parse loads no add-in to write CSV for";
}

// A huge line is echoed by its opening only: every message stays a line.
TEST(KorvaHost, ErrorsEchoALinesWorthOfAHugeInput) {
    // Every input below is over 100000 bytes, so no message line could hold it whole.
    const std::string digits(100000, '7');
    const std::string calls[] = {
        "Psat(" + digits + "x, 1)",                   // not a number
        "Psat(25, 1) + " + digits,                    // arithmetic
        std::string(100000, 'P') + "(25, 1)",         // no such function
        "Psat(25, 1" + digits,                        // no closing parenthesis
        "CpOf(\"PH\", 1e" + digits + ", 250, 1)",   // out of the range of a double
    };
    for (const std::string& call : calls) {
        const HostRun run = korvaHost({KORVA_COMPANION_FILE, call});
        EXPECT_EQ(run.code, 1) << call.substr(0, 40);
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            // Every line of standard error must stay within 400 bytes, even for a 100000-byte
            // input.
            EXPECT_LE(line.size(), 400u) << call.substr(0, 40) << ": " << line.substr(0, 400);
        }
        // The cut echo states the length it dropped, which begins with "(100" for inputs this
        // long.
        EXPECT_TRUE(contains(run.err, "(100")) << "the echo gives the length it cut: " << run.err.substr(0, 400);
    }
}

// The reason printed beside an error value names the cause, not the kind.
TEST(KorvaHost, ErrorValuesComeWithTheirCause) {
    // 18.7 bar lies above the critical pressure of 18.69 bar, where the quality input has no
    // state. PropertyOf's two input names join into the code "HS" for its reason.
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "XOf(\"PX\", 18.7, 0.5, 1)", "PropertyOf(\"H\", \"H\", 300, \"S\", -5, 7)"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "XOf(\"PX\", 18.7, 0.5, 1) = #NUM!  (" + reasonOfCall("X", "PX", 18.7, 0.5, 1) + ")\n" +
                           "PropertyOf(\"H\", \"H\", 300, \"S\", -5, 7) = #NUM!  (" +
                           reasonOfCall("H", "HS", 300, -5, 7) + ")\n");
    EXPECT_TRUE(contains(run.out, "critical pressure 18.69 bar")) << run.out;
}

// ReasonOf's text in double quotes, empty beside a number; an array as its
// rows, each cell apart by a tab.
TEST(KorvaHost, TextsAndArraysOfTheCompanion) {
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "ReasonOf(\"Cp\", \"T\", 25, \"X\", 0.5, 1)",
                                   "ReasonOf(\"Cp\", \"P\", 10, \"H\", 250, 1)",
                                   "SaturationTable(\"T\", 20, 30, 10, 1)", "StateOf(\"TP\", 2000, 1000, 7, 0)"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The reason must be non-empty, so the first ReasonOf line is told apart from the second,
    // which is "" beside a number.
    const std::string reason = reasonOfNamedCall("Cp", "T", 25, "X", 0.5, 1);
    ASSERT_NE(reason, "");
    const auto value = [](const char* property, double t, double x) {
        return numberText(propertyOf(*propertyNamed(property), "TX", t, x, 1).value);
    };
    // The table is given as rows x columns: a header row plus one row each for 20 and 30 (step 10)
    // gives 3 x 20.
    std::string rows = "SaturationTable(\"T\", 20, 30, 10, 1) = 3 x 20\n"
                       "  T (\xC2\xB0" "C)\tP (bar)\tD liquid (kg/m\xC2\xB3)";
    EXPECT_TRUE(contains(run.out, "ReasonOf(\"Cp\", \"T\", 25, \"X\", 0.5, 1) = \"" + reason + "\"\n"
                                  "ReasonOf(\"Cp\", \"P\", 10, \"H\", 250, 1) = \"\"\n" + rows))
        << run.out;
    for (const double t : {20.0, 30.0}) {
        EXPECT_TRUE(contains(run.out, "\n  " + numberText(t) + "\t" + value("P", t, 0) + "\t" + value("D", t, 0) + "\t" +
                                          value("D", t, 1) + "\t"))
            << run.out;
    }
    // StateOf at 2000, 1000 in code 7 answers a single #NUM! rather than a table.
    EXPECT_TRUE(contains(run.out, "\nStateOf(\"TP\", 2000, 1000, 7, 0) = #NUM!\n")) << run.out;
    std::istringstream lines(run.out);
    // Indented lines are table rows only: the header and the two temperatures make 3. Twenty
    // columns give 19 tabs each.
    int tableLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) == 0) {
            ++tableLines;
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 19) << line;
        }
    }
    EXPECT_EQ(tableLines, 3);
}

// As CSV, a line per cell keeps the two columns: the call and [row,column].
TEST(KorvaHost, CompanionCsvGivesAnArrayACellALine) {
    const HostRun run = korvaHost({KORVA_COMPANION_FILE, "--csv", "StateOf(\"PH\", 10, 250, 1, 1)",
                                   "ReasonOf(\"H\", \"T\", 300, \"T\", 300, 7)"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) {
        got.push_back(line);
    }
    // StateOf across gives 3 rows of propertyList.size() + 1 columns, each cell on its own line.
    const std::size_t cells = 3 * (propertyList.size() + 1);
    // Header, the cells, then one line for the ReasonOf call.
    ASSERT_EQ(got.size(), 1 + cells + 1);
    EXPECT_EQ(got[0], "call,result");
    EXPECT_EQ(got[1], "\"StateOf(\"\"PH\"\", 10, 250, 1, 1)[1,1]\",\"T\"");
    // Cells come row by row with 1-based labels, so cell [2,1] follows the first row's size() + 1
    // cells at index size() + 2. Text cells are quoted, numbers bare.
    EXPECT_EQ(got[propertyList.size() + 2],
              "\"StateOf(\"\"PH\"\", 10, 250, 1, 1)[2,1]\"," +
                  numberText(propertyOf(Property::T, "PH", 10, 250, 1).value));
    // The last cell of the third row is an empty text, written as "".
    EXPECT_EQ(got[cells], "\"StateOf(\"\"PH\"\", 10, 250, 1, 1)[3," + std::to_string(propertyList.size() + 1) +
                              "]\",\"\"");
    EXPECT_EQ(got.back(), "\"ReasonOf(\"\"H\"\", \"\"T\"\", 300, \"\"T\"\", 300, 7)\",\"" +
                              reasonOfNamedCall("H", "T", 300, "T", 300, 7) + "\"");
}

// The host hands every array back to the add-in's xlAutoFree: a thousand
// tables read leave the heap as it was.
TEST(KorvaHost, ArraysGoBackToTheAddin) {
    const LoadedAddin addin = openAddin(KORVA_COMPANION_FILE, HostSettings{});
    ASSERT_EQ(addin.openResult, 1) << addin.error;
    ParsedCall call{"StateOf", {0.0, 10.0, 250.0, 1.0, 0.0}};
    call.texts = {"PH"};
    // A first call outside the measurement keeps one-time allocations out of the difference.
    ASSERT_TRUE(evaluateCall(addin, call).ok);
    const long long before = liveHeapBytes();
    for (int k = 0; k < 1000; ++k) {
        const Evaluation evaluation = evaluateCall(addin, call);
        ASSERT_TRUE(evaluation.ok) << evaluation.error;
        // With across 0 the table has one row per property plus one.
        ASSERT_EQ(evaluation.rows, propertyList.size() + 1);
    }
    const long long after = liveHeapBytes();
    // A negative count means the heap cannot be read. The skip comes after the loop, so the
    // thousand calls are still made and checked.
    if (before < 0) {
        GTEST_SKIP() << "no way to read the heap's size on this platform";
    }
    // One table kept per call would hold well over a megabyte.
    EXPECT_LE(after - before, 4096) << "the heap grew by " << after - before << " bytes";
}
