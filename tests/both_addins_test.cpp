/*
 * Loads the worksheet add-in and the companion add-in side by side in one simulated host and
 * checks the host's log of registered functions, each add-in's title from xlAddInManagerInfo, and
 * that calls through the host give the same doubles as the core functions linked into the test.
 * The AddinUnderTest values list what each add-in should register and a few calls with their
 * expected answers; the helper checks are reused after each open and close. A second test calls
 * entry points directly to show each add-in returns its answer in a record of its own.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command_line/call_parser.h"
#include "command_line/loaded_addin.h"
#include "command_line/number_text.h"
#include "command_line/spreadsheet_host.h"
#include "tests/counted_text.h"
#include "tests/same_double.h"
#include "worksheet/core_functions.h"
#include "worksheet/function_table.h"
#include "properties/property_functions.h"
#include "addin/spreadsheet_abi.h"

using namespace korva;

// The companion loaded beside the first add-in in one host process, as a
// spreadsheet holds both: each registers its own functions under its own
// title, each answers from its own entry points and its own result record,
// and either one closes while the other keeps working.

namespace {

using InfoEntry = XLOPER*(KORVA_CALL*)(XLOPER*);
using TwoStateEntry = XLOPER*(KORVA_CALL*)(double, double, std::int32_t);
using PairCodeEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t);

// One call written as in a cell, paired with the value the core computes for the same inputs in
// this process.
struct KnownCall {
    const char* text;
    double core;
};

// What one add-in should show: its library file, its title as the category of every function it
// registers, every function name it registers, and calls to check.
struct AddinUnderTest {
    const char* file;
    const char* title;
    std::vector<std::string> functions;
    std::vector<KnownCall> calls;
};

// Names are taken from the worksheet function table; the test asserts there are 19 of them.
AddinUnderTest worksheetAddin() {
    AddinUnderTest addin{KORVA_ADDIN_FILE, "KORVA-583 Thermodynamic Properties", {}, {}};
    for (const WorksheetFunction& f : worksheetFunctions) {
        addin.functions.emplace_back(f.name);
    }
    addin.calls = {{"HofTP(25, 10, 1)", korva::HofTP(25.0, 10.0, 1)},
                   {"Psat(25, 1)", korva::Psat(25.0, 1)},
                   {"TofPH(10, 250, 1)", korva::TofPH(10.0, 250.0, 1)}};
    return addin;
}

// One "<name>Of" function per entry of propertyList, plus five general functions, which is the
// count the test asserts.
AddinUnderTest companion() {
    AddinUnderTest addin{KORVA_COMPANION_FILE, "KORVA-583 Exact Properties", {}, {}};
    for (const PropertyInfo& info : propertyList) {
        addin.functions.push_back(std::string(info.name) + "Of");
    }
    for (const char* name : {"PropertyOf", "ReasonOf", "DerivativeOf", "StateOf", "SaturationTable"}) {
        addin.functions.emplace_back(name);
    }
    // The PropertyOf call names the pair letter by letter, yet its expected value comes from the
    // "PH" pair, so it must agree with CpOf.
    addin.calls = {{"CpOf(\"PH\", 10, 250, 1)", propertyOf(Property::Cp, "PH", 10.0, 250.0, 1).value},
                   {"HOf(\"TP\", 25, 10, 1)", propertyOf(Property::H, "TP", 25.0, 10.0, 1).value},
                   {R"(PropertyOf("Cp", "P", 10, "H", 250, 1))",
                    propertyOf(Property::Cp, "PH", 10.0, 250.0, 1).value}};
    return addin;
}

// Asks for the title with an integer action of 1; a missing entry or a reply that is not a string
// gives a bracketed marker, so a failed comparison shows what went wrong.
std::string titleOf(const LoadedAddin& loaded) {
    const auto info = reinterpret_cast<InfoEntry>(findEntry(loaded.library, "xlAddInManagerInfo"));
    if (info == nullptr) {
        return "(no xlAddInManagerInfo)";
    }
    // Value-initialised so only the type and value set below are non-zero.
    XLOPER action{};
    action.xltype = xltypeInt;
    action.val.w = 1;
    const XLOPER* reply = info(&action);
    return reply != nullptr && reply->xltype == xltypeStr ? textOfRecord(*reply) : "(no title)";
}

// Every function of `addin` is registered exactly once, from its own file,
// under its own title.
void expectRegistered(const AddinUnderTest& addin, const LoadedAddin& loaded) {
    const std::vector<RegisteredFunction>& functions = hostLog().functions;
    for (const std::string& name : addin.functions) {
        SCOPED_TRACE(name);
        const auto sameName = [&](const RegisteredFunction& f) { return f.functionText == name; };
        // The count is asserted first, so the find_if below is never dereferenced at end.
        ASSERT_EQ(std::count_if(functions.begin(), functions.end(), sameName), 1);
        const RegisteredFunction& f = *std::find_if(functions.begin(), functions.end(), sameName);
        EXPECT_EQ(f.module, loaded.path);
        EXPECT_EQ(f.category, addin.title);
        // The procedure name the host recorded must resolve in this add-in's own library.
        EXPECT_NE(findEntry(loaded.library, f.procedure), nullptr);
    }
}

// The add-in's calls through the host answer the core's bits.
void expectAnswers(const AddinUnderTest& addin, const LoadedAddin& loaded) {
    for (const KnownCall& known : addin.calls) {
        SCOPED_TRACE(known.text);
        const CallParse parse = parseCall(known.text);
        ASSERT_TRUE(parse.ok) << parse.error;
        // evaluateCall routes the parsed call through the loaded add-in; the answer must carry no
        // error value and match the core's double under sameDouble.
        const Evaluation evaluation = evaluateCall(loaded, parse.call);
        ASSERT_TRUE(evaluation.ok) << evaluation.error;
        EXPECT_EQ(evaluation.errorValue, 0);
        EXPECT_TRUE(sameDouble(evaluation.value, known.core))
            << numberText(evaluation.value) << ", not the core's " << numberText(known.core);
    }
}

// The functions a closed add-in registered are gone, and nothing of it answers.
void expectGone(const AddinUnderTest& addin, const LoadedAddin& loaded) {
    EXPECT_FALSE(loaded.loaded);
    for (const std::string& name : addin.functions) {
        EXPECT_EQ(findRegisteredFunction(name), nullptr) << name;
    }
    // The first known call stands for all of them once the add-in is closed.
    const CallParse parse = parseCall(addin.calls.front().text);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_FALSE(evaluateCall(loaded, parse.call).ok);
}

}  // namespace

// Opened in either order; each one closed while the other is open, then
// opened again beside it.
TEST(BothAddins, OpenTogetherAnswerApartAndCloseAlone) {
    // Each pass starts a fresh host, so the counts of functions and names in the log cover only
    // that pass.
    const AddinUnderTest first = worksheetAddin();
    const AddinUnderTest second = companion();
    ASSERT_EQ(first.functions.size(), 19U);
    ASSERT_EQ(second.functions.size(), propertyList.size() + 5);
    // Each pass runs the same open, close and reopen sequence; in the second the companion is
    // opened first.
    for (const bool companionFirst : {false, true}) {
        SCOPED_TRACE(companionFirst ? "the companion opened first" : "the companion opened second");
        const AddinUnderTest& a = companionFirst ? second : first;
        const AddinUnderTest& b = companionFirst ? first : second;
        startHost(HostSettings{});
        LoadedAddin loadedA = openAddinBeside(a.file);
        ASSERT_TRUE(loadedA.loaded) << loadedA.error;
        ASSERT_EQ(loadedA.openResult, 1);
        LoadedAddin loadedB = openAddinBeside(b.file);
        ASSERT_TRUE(loadedB.loaded) << loadedB.error;
        ASSERT_EQ(loadedB.openResult, 1);

        EXPECT_EQ(hostLog().functions.size(), a.functions.size() + b.functions.size());
        expectRegistered(a, loadedA);
        expectRegistered(b, loadedB);
        // Two names handed out and both freed again, one pair per add-in.
        EXPECT_EQ(hostLog().namesGiven, 2);
        EXPECT_EQ(hostLog().namesFreed, 2);
        EXPECT_TRUE(hostLog().alerts.empty());
        EXPECT_EQ(titleOf(loadedA), a.title);
        EXPECT_EQ(titleOf(loadedB), b.title);
        expectAnswers(a, loadedA);
        expectAnswers(b, loadedB);

        // A function is called through the add-in that registered it.
        const CallParse foreign = parseCall(b.calls.front().text);
        ASSERT_TRUE(foreign.ok);
        const Evaluation refused = evaluateCall(loadedA, foreign.call);
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.error.find(loadedB.path), std::string::npos) << refused.error;

        // Closing a must unregister only a's functions and leave b's registered and answering.
        EXPECT_EQ(closeAddin(loadedA), 1);
        expectGone(a, loadedA);
        EXPECT_EQ(hostLog().functions.size(), b.functions.size());
        expectRegistered(b, loadedB);
        expectAnswers(b, loadedB);

        // Reopening a beside b registers a's functions again without duplicating any of b's, as
        // expectRegistered counts exactly one of each.
        loadedA = openAddinBeside(a.file);
        ASSERT_TRUE(loadedA.loaded) << loadedA.error;
        ASSERT_EQ(loadedA.openResult, 1);
        expectRegistered(a, loadedA);
        expectRegistered(b, loadedB);

        EXPECT_EQ(closeAddin(loadedB), 1);
        expectGone(b, loadedB);
        EXPECT_EQ(hostLog().functions.size(), a.functions.size());
        expectAnswers(a, loadedA);

        EXPECT_EQ(closeAddin(loadedA), 1);
        EXPECT_TRUE(hostLog().functions.empty());
        // After both are closed nothing stays registered and no lent name is outstanding.
        EXPECT_TRUE(hostLog().lentNames.empty());
    }
}

// Each add-in answers in a record of its own: a call into one leaves the
// number the other answered where it was.
TEST(BothAddins, ResultRecordsAreTheirOwn) {
    startHost(HostSettings{});
    LoadedAddin worksheetLibrary = openAddinBeside(KORVA_ADDIN_FILE);
    LoadedAddin companionAddin = openAddinBeside(KORVA_COMPANION_FILE);
    ASSERT_TRUE(worksheetLibrary.loaded) << worksheetLibrary.error;
    ASSERT_TRUE(companionAddin.loaded) << companionAddin.error;
    // The entry points are cast to the signatures the add-ins export and called without the host.
    const auto hofTP = reinterpret_cast<TwoStateEntry>(findEntry(worksheetLibrary.library, "HofTP"));
    const auto cpOf = reinterpret_cast<PairCodeEntry>(findEntry(companionAddin.library, "CpOf"));
    ASSERT_NE(hofTP, nullptr);
    ASSERT_NE(cpOf, nullptr);
    const double h = korva::HofTP(25.0, 10.0, 1);
    const double cp = propertyOf(Property::Cp, "PH", 10.0, 250.0, 1).value;
    const double otherH = korva::HofTP(40.0, 20.0, 1);
    const double otherCp = propertyOf(Property::Cp, "PH", 20.0, 300.0, 1).value;
    // The two pairs of inputs must give different answers, or an overwrite could not be seen.
    ASSERT_FALSE(sameDouble(h, otherH));
    ASSERT_FALSE(sameDouble(cp, otherCp));
    // The counted "PH" text stays alive in ph for every call below.
    const auto ph = countedText("PH");

    const XLOPER* hRecord = hofTP(25.0, 10.0, 1);
    const XLOPER* cpRecord = cpOf(ph.get(), 10.0, 250.0, 1);
    ASSERT_NE(hRecord, nullptr);
    ASSERT_NE(cpRecord, nullptr);
    EXPECT_NE(static_cast<const void*>(hRecord), static_cast<const void*>(cpRecord));
    ASSERT_EQ(hRecord->xltype, xltypeNum);
    ASSERT_EQ(cpRecord->xltype, xltypeNum);
    EXPECT_TRUE(sameDouble(hRecord->val.num, h)) << numberText(hRecord->val.num);
    EXPECT_TRUE(sameDouble(cpRecord->val.num, cp)) << numberText(cpRecord->val.num);

    // Each overwrites its own record only.
    EXPECT_EQ(hofTP(40.0, 20.0, 1), hRecord);
    EXPECT_TRUE(sameDouble(hRecord->val.num, otherH));
    EXPECT_TRUE(sameDouble(cpRecord->val.num, cp)) << "HofTP overwrote CpOf's number";
    EXPECT_EQ(cpOf(ph.get(), 20.0, 300.0, 1), cpRecord);
    EXPECT_TRUE(sameDouble(cpRecord->val.num, otherCp));
    EXPECT_TRUE(sameDouble(hRecord->val.num, otherH)) << "CpOf overwrote HofTP's number";

    // After the first add-in closes, the companion's record still answers.
    EXPECT_EQ(closeAddin(worksheetLibrary), 1);
    EXPECT_EQ(cpOf(ph.get(), 10.0, 250.0, 1), cpRecord);
    EXPECT_TRUE(sameDouble(cpRecord->val.num, cp));
    EXPECT_EQ(closeAddin(companionAddin), 1);
}
