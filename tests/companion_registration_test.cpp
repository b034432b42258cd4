/*
 * Checks how the add-in registers its worksheet functions with a simulated spreadsheet host and
 * how it answers the host's manager and load events. expectedFunctions builds the full ordered
 * list of registrations that the code expects, from the property list and the help constants. Each
 * test restarts the host through the AddinTest fixture, calls an exported entry point, and then
 * reads the host's log of register calls, recorded functions, names and alerts. The log is read
 * only after the entry returns, so each check sees exactly what that one call did.
 */
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/addin_fixture.h"
#include "worksheet/function_list.h"
#include "properties/list_types.h"
#include "properties/property_list.h"
#include "addin/spreadsheet_abi.h"

using namespace korva;

namespace {

using CountEntry = int(KORVA_CALL*)();
using RecordEntry = XLOPER*(KORVA_CALL*)(XLOPER*);

// Every registration and the manager's title reply must carry this exact text. Its 26 characters
// are the count byte checked in ManagerShowsItsOwnTitleAndNotices.
constexpr const char* companionTitle = "KORVA-583 Exact Properties";

// One registration as the host should record it. The order of argumentHelps follows the
// comma-separated names in argumentText.
struct ExpectedFunction {
    std::string name;
    std::string typeText;
    std::string argumentText;
    std::string functionHelp;
    std::vector<std::string> argumentHelps;
};

// Per property <Name>Of(inputs, a, b, units) with the property's help, then
// PropertyOf and ReasonOf with the same arguments, DerivativeOf, then the two
// array functions, which answer a value record that is never a reference (P):
// the texts as the lists give them.
std::vector<ExpectedFunction> expectedFunctions() {
    // Order matters: the test compares this list index by index with the host's recorded
    // functions.
    std::vector<ExpectedFunction> functions;
    for (const PropertyInfo& info : propertyList) {
        // One entry for each property in list order. For example, a property named Cp becomes
        // CpOf, with four argument helps matching its four arguments.
        functions.push_back({std::string(info.name) + "Of", "RDBBJ", "inputs,a,b,units", info.help,
                             {KORVA_PAIR_ARGUMENT_HELP, KORVA_FIRST_ARGUMENT_HELP,
                              KORVA_SECOND_ARGUMENT_HELP, KORVA_UNITS_ARGUMENT_HELP}});
    }
    // These two share one type text, one argument list and one set of help texts, and differ only
    // in name and function help.
    for (const auto& [name, help] : {std::pair{"PropertyOf", KORVA_GENERAL_FUNCTION_HELP},
                                      std::pair{"ReasonOf", KORVA_REASON_FUNCTION_HELP}}) {
        functions.push_back({name, "RDDBDBJ", "output,input1,value1,input2,value2,units", help,
                             {KORVA_OUTPUT_ARGUMENT_HELP, KORVA_FIRST_INPUT_ARGUMENT_HELP,
                              KORVA_FIRST_VALUE_ARGUMENT_HELP, KORVA_SECOND_INPUT_ARGUMENT_HELP,
                              KORVA_SECOND_VALUE_ARGUMENT_HELP, KORVA_UNITS_ARGUMENT_HELP}});
    }
    functions.push_back({"DerivativeOf", "RDBBDJ", "inputs,a,b,derivative,units", KORVA_DERIVATIVE_FUNCTION_HELP,
                         {KORVA_PAIR_ARGUMENT_HELP, KORVA_FIRST_ARGUMENT_HELP, KORVA_SECOND_ARGUMENT_HELP,
                          KORVA_DERIVATIVE_ARGUMENT_HELP, KORVA_UNITS_ARGUMENT_HELP}});
    // The fifth argument, across, has no shared help constant, so its text is written out here.
    functions.push_back({"StateOf", "PDBBJB", "inputs,a,b,units,across",
                         "every property of the state: names in the first column, values beside them",
                         {KORVA_PAIR_ARGUMENT_HELP, KORVA_FIRST_ARGUMENT_HELP, KORVA_SECOND_ARGUMENT_HELP,
                          KORVA_UNITS_ARGUMENT_HELP, "TRUE or 1 for names in the first row, values below them"}});
    // Every argument help of this function is literal text rather than a shared constant.
    functions.push_back({"SaturationTable", "PDBBBJ", "along,from,to,step,units",
                         "the saturated liquid and vapour from the equation's own equilibrium, one row a step",
                         {"T for steps in temperature, P for steps in pressure", "first temperature or pressure",
                          "last temperature or pressure", "step between rows (at most 1000 rows)",
                          KORVA_UNITS_ARGUMENT_HELP}});
    return functions;
}

}  // namespace

using CompanionRegistration = AddinTest;

// The register checks run once for each argument limit, so that a host with the smaller limit
// still receives every help text.
TEST_F(CompanionRegistration, OpenRegistersEveryPropertyFunctionThenPropertyOf) {
    // A 32-bit host takes at most 30 register arguments: the companion's
    // functions, of six arguments at most, pass every help on either host.
    for (const int hostLimit : {maxHostArguments, maxRegisterArguments32}) {
        SCOPED_TRACE(testing::Message() << "a host taking " << hostLimit << " register arguments");
        HostSettings settings;
        settings.maxRegisterArguments = hostLimit;
        // Each pass starts a fresh host, so the log holds only this pass's calls.
        restartHost(settings);
        // A return of 1 means that opening succeeded. Anything else stops this pass, because the
        // log checks below would be meaningless.
        ASSERT_EQ(addinEntry<CountEntry>("xlAutoOpen")(), 1);
        const HostLog& log = hostLog();
        const std::vector<ExpectedFunction> expected = expectedFunctions();
        // One function a property of the list, then the five that take names, codes or ranges.
        ASSERT_EQ(expected.size(), propertyList.size() + 5);
        // This holds only while T is the first entry of propertyList.
        EXPECT_EQ(expected.front().name, "TOf");
        // These spot checks catch a name that has dropped out of the list, which a size check
        // alone would miss.
        for (const char* name : {"CpOf", "SigmaOf", "FundamentalDerivativeOf", "PressureDensityCurvatureOf",
                                 "PressureTemperatureCurvatureOf", "SaturationTable"}) {
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                    [name](const ExpectedFunction& f) { return f.name == name; }))
                << name;
        }
        // Exactly one register call per expected function, so no call is repeated or left
        // unlogged.
        EXPECT_EQ(log.registerCalls, static_cast<int>(expected.size()));
        ASSERT_EQ(log.functions.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const RegisteredFunction& got = log.functions[k];
            const ExpectedFunction& f = expected[k];
            SCOPED_TRACE(f.name);
            // Compares the recorded name, type text, argument text and help texts with f, and
            // expects the companion title on each.
            expectRegisteredAs(got, f, companionTitle);
            // A registration is only usable if the host can find the named procedure in the loaded
            // library.
            EXPECT_NE(findEntry(loadedAddin().library, got.procedure), nullptr)
                << got.procedure << " is registered but not exported";
        }
        // The single name the host hands out must also be freed once after a successful open.
        EXPECT_EQ(log.namesGiven, 1);
        EXPECT_EQ(log.namesFreed, 1);
        EXPECT_TRUE(log.alerts.empty());
    }
}

// Refusing the k-th register call must stop registration there, raise one alert and still free the
// name.
TEST_F(CompanionRegistration, RefusalStopsThereWithTheAlert) {
    for (const int k : {1, 22, 23}) {
        SCOPED_TRACE(testing::Message() << "refusing register call " << k);
        HostSettings settings;
        settings.refuseRegistration = k;
        restartHost(settings);
        EXPECT_EQ(addinEntry<CountEntry>("xlAutoOpen")(), 0);
        // Registration stops at the refused call, so only the k-1 calls before it are recorded.
        // For k = 1, nothing is recorded.
        EXPECT_EQ(hostLog().functions.size(), static_cast<std::size_t>(k - 1));
        ASSERT_EQ(hostLog().alerts.size(), 1U);
        EXPECT_EQ(hostLog().alerts[0].message, "Error: Failed to register the XLL!");
        // The name is freed on the failure path as well.
        EXPECT_EQ(hostLog().namesFreed, 1);
    }
}

TEST_F(CompanionRegistration, ManagerShowsItsOwnTitleAndNotices) {
    // Manager action 1 asks for the add-in's title.
    XLOPER action{};
    action.xltype = xltypeInt;
    action.val.w = 1;
    const XLOPER* reply = addinEntry<RecordEntry>("xlAddInManagerInfo")(&action);
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->xltype, xltypeStr);
    // The reply is a counted string: byte 0 holds the length, and 26 is the length of
    // companionTitle.
    EXPECT_EQ(reply->val.str[0], 26);
    EXPECT_EQ(textOfRecord(*reply), companionTitle);
    // Any other action, 2 here, must answer an error value, not a string.
    action.val.w = 2;
    reply = addinEntry<RecordEntry>("xlAddInManagerInfo")(&action);
    EXPECT_EQ(reply->xltype, xltypeErr);

    for (const char* event : {"Loaded", "Removed"}) {
        restartHost();
        // Each event name selects its entry point, and the name also appears in the alert heading.
        const std::string entry = std::string(event) == "Loaded" ? "xlAutoAdd" : "xlAutoRemove";
        EXPECT_EQ(addinEntry<CountEntry>(entry.c_str())(), 1);
        ASSERT_EQ(hostLog().alerts.size(), 1U);
        const std::string heading = std::string(companionTitle) + " " + event + "!\nbuilt on ";
        EXPECT_EQ(hostLog().alerts[0].message.substr(0, heading.size()), heading);
        // "Mmm dd yyyy at hh:mm:ss" follows.
        EXPECT_EQ(hostLog().alerts[0].message.size(), heading.size() + 23);
    }
}
