// Failures during xlAutoOpen, injected one at a time: the host refusing each
// register call in turn, and each allocation of an open failing in turn,
// whether the add-in or our host makes it. After every failure the open must
// have answered 0 with the one alert the rules give, kept nothing and given
// the host's file name back, and the next open in the same process must
// register every function of the add-in's table again, exactly as a clean
// open does. Built once per add-in of both pairs; the companion's exports
// must besides answer without allocating at all.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "addin/callbacks.h"
#include "addin/host_interface.h"
#include "addin/registration_table.h"
#include "addin/spreadsheet_abi.h"
#include "hardening/failing_allocation.h"
#include "command_line/host_installation.h"
#include "command_line/spreadsheet_host.h"
#ifdef KORVA_COMPANION_UNDER_TEST
#include "companion/property_exports.h"
#include "properties/property_functions.h"
#include "companion/property_record.h"
#else
#include "worksheet/function_table.h"
#endif

using namespace korva;

namespace {

const char* const buildFailedText = "Error: can't build function params!";
const char* const registerFailedText = "Error: Failed to register the XLL!";
const char* const variantName = KORVA_VARIANT_UNDER_TEST;

// Our host, marking which operation it is answering, so that a failed
// allocation can be told apart: the add-in's (place 0) or the host's.
int markingHost(int function, XLOPER* result, int count, XLOPER** arguments) {
    FailingAllocation::markPlace(function);
    const int code = answerHostCall(function, result, count, arguments);
    FailingAllocation::markPlace(0);
    return code;
}

void restartHost(int refuse = 0) {
    HostSettings settings;
    settings.addinPath = "/hardening/addin/under/test.so";
    settings.refuseRegistration = refuse;
    startHost(settings);
    installHost(markingHost);
}

// A function as a table or a register call gives it: its name and its type
// text (the result letter, then one letter per argument).
struct FunctionShape {
    std::string name;
    std::string typeText;
    bool operator==(const FunctionShape&) const = default;
};

std::vector<FunctionShape> tableFunctions() {
    std::vector<FunctionShape> functions;
    const std::span<const RegistrationEntry> table = RegistrationTable;
    for (std::size_t row = 0; row < table.size() && table[row].type != 0; ++row) {
        FunctionShape shape{table[row].name, std::string(1, table[row].type)};
        for (++row; row < table.size() && table[row].type != 0; ++row) {
            shape.typeText += table[row].type;
        }
        functions.push_back(shape);
    }
    return functions;
}

// What the add-in must register, from its own list and the signatures of its
// exports rather than from the table.
std::vector<FunctionShape> listedFunctions() {
    std::vector<FunctionShape> functions;
#ifdef KORVA_COMPANION_UNDER_TEST
    // <Name>Of(inputs text, a, b, units), then PropertyOf(output text, input
    // text, value, input text, value, units), ReasonOf with its arguments,
    // DerivativeOf(inputs text, a, b, derivative text, units), then the array
    // functions StateOf(inputs text, a, b, units, across) and
    // SaturationTable(along text, from, to, step, units).
    functions.reserve(propertyList.size() + 5);
    for (const PropertyInfo& info : propertyList) {
        functions.push_back({std::string(info.name) + "Of", "RDBBJ"});
    }
    functions.push_back({"PropertyOf", "RDDBDBJ"});
    functions.push_back({"ReasonOf", "RDDBDBJ"});
    functions.push_back({"DerivativeOf", "RDBBDJ"});
    functions.push_back({"StateOf", "PDBBJB"});
    functions.push_back({"SaturationTable", "PDBBBJ"});
#else
    functions.reserve(worksheetFunctions.size());
    for (const WorksheetFunction& f : worksheetFunctions) {
        functions.push_back({f.name, f.stateCount == 1 ? "RBJ" : "RBBJ"});
    }
#endif
    return functions;
}

std::string_view titleText() {
    return {AddInTitle + 1, static_cast<unsigned char>(AddInTitle[0])};
}

bool sameRegistration(const RegisteredFunction& a, const RegisteredFunction& b) {
    return a.module == b.module && a.procedure == b.procedure && a.typeText == b.typeText &&
           a.functionText == b.functionText && a.argumentText == b.argumentText &&
           a.macroType == b.macroType && a.category == b.category && a.shortcut == b.shortcut &&
           a.helpTopic == b.helpTopic && a.functionHelp == b.functionHelp &&
           a.argumentHelps == b.argumentHelps && a.registerArguments == b.registerArguments;
}

// The host holds, in order, the first `count` registrations of a clean open
// and nothing else. Compares in place, allocating nothing.
bool registeredAs(const std::vector<RegisteredFunction>& clean, std::size_t count) {
    const HostLog& log = hostLog();
    if (log.functions.size() != count || count > clean.size()) {
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (!sameRegistration(log.functions[k], clean[k])) {
            return false;
        }
    }
    return true;
}

bool registeredAs(const std::vector<RegisteredFunction>& clean) {
    return registeredAs(clean, clean.size());
}

// Every registration of an open with nothing failing.
std::vector<RegisteredFunction> cleanOpen() {
    restartHost();
    EXPECT_EQ(xlAutoOpen(), 1);
    EXPECT_TRUE(hostLog().alerts.empty());
    return hostLog().functions;
}

std::string placeName(int place) {
    switch (place) {
        case 0: return "the add-in";
        case xlGetName: return "the host's file-name operation";
        case xlfRegister: return "the host's register operation";
        case xlcAlert: return "the host's alert operation";
        case xlFree: return "the host's free operation";
        default: return "host operation " + std::to_string(place);
    }
}

// One open with the n-th allocation failing, then an open with none failing,
// then a fresh host. Plain values only, so that the heap is measured free of
// the test's own bookkeeping.
struct FailedOpen {
    FailingAllocation::Failure failure;
    int answer;
    std::size_t alerts;
    bool alertIsBuildFailed;
    bool alertIsRegisterFailed;
    bool nameGivenBack;
    int reopenAnswer;
    bool reopenRegisteredAll;
    bool reopenShowedNoAlert;
    std::int64_t blocksBefore;
    std::int64_t blocksAfter;
};

FailedOpen openWithFailingAllocation(std::uint64_t n,
                                     const std::vector<RegisteredFunction>& clean) {
    FailedOpen run{};
    restartHost();
    run.blocksBefore = FailingAllocation::liveBlocks();
    FailingAllocation::failNth(n);
    run.answer = xlAutoOpen();
    run.failure = FailingAllocation::disarm();
    const HostLog& log = hostLog();
    run.alerts = log.alerts.size();
    run.alertIsBuildFailed = run.alerts == 1 && log.alerts[0].message == buildFailedText;
    run.alertIsRegisterFailed = run.alerts == 1 && log.alerts[0].message == registerFailedText;
    run.nameGivenBack = log.namesGiven == log.namesFreed && log.lentNames.empty();
    run.reopenAnswer = xlAutoOpen();
    run.reopenRegisteredAll = registeredAs(clean);
    run.reopenShowedNoAlert = log.alerts.size() == run.alerts;
    restartHost();
    run.blocksAfter = FailingAllocation::liveBlocks();
    return run;
}

}  // namespace

TEST(FaultInjection, ACleanOpenRegistersTheAddinsTable) {
    SCOPED_TRACE(variantName);
    const std::vector<FunctionShape> table = tableFunctions();
    EXPECT_EQ(table, listedFunctions());
    const std::vector<RegisteredFunction> clean = cleanOpen();
    ASSERT_EQ(clean.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ((FunctionShape{clean[k].functionText, clean[k].typeText}), table[k]);
        EXPECT_EQ(clean[k].category, titleText());
    }
}

TEST(FaultInjection, RefusalOfEachRegistrationLeavesTheAddinReadyToOpenAgain) {
    const std::vector<RegisteredFunction> clean = cleanOpen();
    const int functionCount = static_cast<int>(tableFunctions().size());
    ASSERT_EQ(clean.size(), static_cast<std::size_t>(functionCount));
    for (int k = 1; k <= functionCount; ++k) {
        SCOPED_TRACE(testing::Message() << variantName << ", host refusing register call " << k);
        restartHost(k);
        EXPECT_EQ(xlAutoOpen(), 0);
        const HostLog& log = hostLog();
        EXPECT_EQ(log.registerCalls, k);
        EXPECT_TRUE(registeredAs(clean, static_cast<std::size_t>(k - 1)));
        ASSERT_EQ(log.alerts.size(), 1U);
        EXPECT_EQ(log.alerts[0].message, registerFailedText);
        EXPECT_EQ(log.alerts[0].type, 2);
        EXPECT_EQ(log.namesGiven, 1);
        EXPECT_EQ(log.namesFreed, 1);

        hostSettings().refuseRegistration = 0;
        EXPECT_EQ(xlAutoOpen(), 1);
        EXPECT_TRUE(registeredAs(clean));
        EXPECT_EQ(log.alerts.size(), 1U);
        EXPECT_EQ(log.namesGiven, 2);
        EXPECT_EQ(log.namesFreed, 2);
    }
}

TEST(FaultInjection, EachAllocationOfAnOpenFailingLeavesTheAddinReadyToOpenAgain) {
    const std::vector<RegisteredFunction> clean = cleanOpen();
    const std::size_t functionCount = clean.size();
    ASSERT_EQ(functionCount, tableFunctions().size());
    std::uint64_t failedInAddin = 0;
    std::uint64_t failedInHost = 0;
    for (std::uint64_t n = 1;; ++n) {
        const FailedOpen run = openWithFailingAllocation(n, clean);
        SCOPED_TRACE(testing::Message() << variantName << ", allocation " << n << " failing in "
                                        << placeName(run.failure.place));
        if (!run.failure.happened) {
            // The open needs fewer allocations than n: it must simply succeed.
            EXPECT_EQ(run.answer, 1);
            EXPECT_EQ(run.alerts, 0U);
            break;
        }
        ++(run.failure.place == 0 ? failedInAddin : failedInHost);
        EXPECT_EQ(run.answer, 0);
        if (run.failure.place == 0) {
            // Whatever the add-in could not allocate, the open could not be built.
            EXPECT_TRUE(run.alertIsBuildFailed) << run.alerts << " alerts";
        } else {
            // The host could not do what was asked, which the add-in sees as a refusal.
            EXPECT_TRUE(run.alertIsRegisterFailed) << run.alerts << " alerts";
        }
        EXPECT_TRUE(run.nameGivenBack);
        EXPECT_EQ(run.reopenAnswer, 1);
        EXPECT_TRUE(run.reopenRegisteredAll);
        EXPECT_TRUE(run.reopenShowedNoAlert);
        EXPECT_EQ(run.blocksAfter, run.blocksBefore) << "blocks kept by the failed and the next open";
        ASSERT_LT(n, 100000U) << "an open that never stops allocating";
    }
    // The list, the records and the texts of every register call, and the
    // host's copy of every registration, each had their turn to fail.
    EXPECT_GT(failedInAddin, functionCount * 10U);
    EXPECT_GT(failedInHost, functionCount);
    std::printf("%s: %llu allocations of the add-in and %llu of the host failed in turn\n",
                variantName, static_cast<unsigned long long>(failedInAddin),
                static_cast<unsigned long long>(failedInHost));
}

#ifdef KORVA_COMPANION_UNDER_TEST

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr UnitSystem kelvinKilopascal = 7;

// A text as the host passes it: the count byte, then the bytes.
std::vector<unsigned char> countedText(std::string_view text) {
    std::vector<unsigned char> counted(text.size() + 1);
    counted[0] = static_cast<unsigned char>(text.size());
    std::copy(text.begin(), text.end(), counted.begin() + 1);
    return counted;
}

// The export answered the companion's record with what the core gives for the
// same arguments: its number, bit for bit, or an error value.
::testing::AssertionResult answersAsTheCore(const XLOPER* record, PropertyResult core) {
    if (record != &PropertyRecord) {
        return ::testing::AssertionFailure() << "not the companion's record";
    }
    if (hasNumber(core.outcome)) {
        if (record->xltype == xltypeNum && std::bit_cast<std::uint64_t>(record->val.num) ==
                                               std::bit_cast<std::uint64_t>(core.value)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "not the core's number " << core.value;
    }
    if (record->xltype == xltypeErr) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "no error value for '" << outcomeText(core.outcome) << "'";
}

// Calls `call` with the first allocation from now failing: it must make none,
// so that no call of an export can fail for want of memory.
template <typename Call>
::testing::AssertionResult allocatesNothing(Call call, const XLOPER*& answered) {
    const std::int64_t blocksBefore = FailingAllocation::liveBlocks();
    FailingAllocation::failNth(1);
    answered = nullptr;
    try {
        answered = call();
    } catch (const std::bad_alloc&) {
        FailingAllocation::disarm();
        return ::testing::AssertionFailure()
               << "the call allocated, and the failure escaped the export";
    }
    const FailingAllocation::Failure failure = FailingAllocation::disarm();
    if (failure.happened) {
        return ::testing::AssertionFailure() << "the call allocated";
    }
    if (FailingAllocation::liveBlocks() != blocksBefore) {
        return ::testing::AssertionFailure() << "the call kept blocks";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FaultInjection, NoCallOfACompanionExportAllocates) {
    // One liquid state, reached through direct pairs and through the flashes,
    // which search; then the calls that fail, each in its own way.
    const double T = 300.0;
    const double P = 1000.0;
    const double H = propertyOf(Property::H, InputPair::TP, T, P, kelvinKilopascal).value;
    const double S = propertyOf(Property::S, InputPair::TP, T, P, kelvinKilopascal).value;
    const double D = propertyOf(Property::D, InputPair::TP, T, P, kelvinKilopascal).value;
    ASSERT_TRUE(std::isfinite(H) && std::isfinite(S) && std::isfinite(D));
    struct PairCall {
        const char* what;
        const char* code;  // nullptr: no text at all
        double a;
        double b;
        UnitSystem units;
    };
    const std::string longCode(maxHostTextLength, 'T');
    const PairCall pairCalls[] = {
        {"liquid", "TP", T, P, kelvinKilopascal},
        {"the code reversed, in lower case and padded", " pt ", P, T, kelvinKilopascal},
        {"by density", "TD", T, D, kelvinKilopascal},
        {"a pressure-enthalpy flash", "PH", P, H, kelvinKilopascal},
        {"an enthalpy-entropy flash", "HS", H, S, kelvinKilopascal},
        {"two-phase", "TX", T, 0.4, kelvinKilopascal},
        {"another unit system", "TP", 80.0, 145.0, 1},
        {"outside the range", "TP", 2000.0, P, kelvinKilopascal},
        {"not a number", "TP", notANumber, P, kelvinKilopascal},
        {"an unknown pair", "TT", T, P, kelvinKilopascal},
        {"a code of 255 letters", longCode.c_str(), T, P, kelvinKilopascal},
        {"no text", nullptr, T, P, kelvinKilopascal},
    };
    std::size_t calls = 0;
    std::size_t numbers = 0;
    for (const PairCall& c : pairCalls) {
        const std::string_view code = c.code != nullptr ? c.code : "";
        const std::vector<unsigned char> counted = countedText(code);
        const HostText text = c.code != nullptr ? counted.data() : nullptr;
        for (const PropertyExport& f : propertyExports) {
            SCOPED_TRACE(testing::Message() << variantName << ", " << f.name << ", " << c.what);
            const PropertyResult core = propertyOf(f.property, code, c.a, c.b, c.units);
            const XLOPER* answered = nullptr;
            EXPECT_TRUE(
                allocatesNothing([&] { return f.entry(text, c.a, c.b, c.units); }, answered));
            EXPECT_TRUE(answersAsTheCore(answered, core));
            ++calls;
            numbers += hasNumber(core.outcome) ? 1 : 0;
        }
    }

    struct GeneralCall {
        const char* what;
        const char* first;
        double firstValue;
        const char* second;
        double secondValue;
    };
    const GeneralCall generalCalls[] = {
        {"liquid", "T", T, "P", P},
        {"the names in lower case and padded", " p", P, "t ", T},
        {"an enthalpy-entropy flash", "H", H, "S", S},
        {"two-phase", "T", T, "X", 0.4},
        {"an unknown input", "T", T, "Q", P},
        {"an input named twice", "T", T, "T", T},
        {"an input of two letters", "TP", T, "P", P},
    };
    for (const GeneralCall& c : generalCalls) {
        const std::vector<unsigned char> first = countedText(c.first);
        const std::vector<unsigned char> second = countedText(c.second);
        for (const PropertyInfo& info : propertyList) {
            // The output by its name, and a name no property has.
            for (const std::string& output :
                 {std::string(info.name), std::string(info.name) + "x"}) {
                SCOPED_TRACE(testing::Message()
                             << variantName << ", PropertyOf " << output << ", " << c.what);
                const std::vector<unsigned char> counted = countedText(output);
                const PropertyResult core = propertyByName(output, c.first, c.firstValue, c.second,
                                                           c.secondValue, kelvinKilopascal);
                const XLOPER* answered = nullptr;
                EXPECT_TRUE(allocatesNothing(
                    [&] {
                        return generalPropertyEntry(counted.data(), first.data(), c.firstValue,
                                                    second.data(), c.secondValue, kelvinKilopascal);
                    },
                    answered));
                EXPECT_TRUE(answersAsTheCore(answered, core));
                ++calls;
                numbers += hasNumber(core.outcome) ? 1 : 0;
            }
        }
    }
    // The states above give most properties; the calls must have reached them.
    EXPECT_GT(numbers, calls / 4);
    std::printf("%s: %zu export calls (%zu answering a number) with the first allocation failing "
                "made none\n",
                variantName, calls, numbers);
}

#endif
