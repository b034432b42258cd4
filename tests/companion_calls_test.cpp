/*
 * Checks that every value-returning export of the add-in (the per-property exports, PropertyOf and
 * DerivativeOf) answers exactly what the core library answers when called directly with the same
 * arguments. The answers helper turns a core result into the record expected in its place: the
 * same double, or the error value the outcome maps to. Inputs come from a few base states given in
 * unit system 7. inputOf asks the core for each input letter in the target unit system, so every
 * input pair describes the same state. Export records are static and reused, so each one is
 * checked before the next call.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/addin_fixture.h"
#include "tests/check_values.h"
#include "tests/counted_text.h"
#include "tests/same_double.h"
#include "properties/property_functions.h"
#include "properties/property_list.h"
#include "units/unit_conversions.h"

using namespace korva;

namespace {

using PropertyEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t);
using GeneralEntry = XLOPER*(KORVA_CALL*)(HostText, HostText, double, HostText, double, std::int32_t);

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The export carries the property's name with Of appended, e.g. Cp gives CpOf.
PropertyEntry exportOf(Property property) {
    return addinEntry<PropertyEntry>((std::string(infoOf(property).name) + "Of").c_str());
}

GeneralEntry propertyOfEntry() { return addinEntry<GeneralEntry>("PropertyOf"); }

using DerivativeEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, HostText, std::int32_t);

// What the add-in answered, against what the core gives: the same double, or
// the error value of the core's outcome (#VALUE! 15 for a wrong call, #NUM!
// 36 for a state without the number).
::testing::AssertionResult answers(const XLOPER* record, PropertyResult core) {
    if (record == nullptr) {
        return ::testing::AssertionFailure() << "no record";
    }
    // These outcomes mean the call itself was wrong; any other outcome without a number is a state
    // lacking the value.
    const bool wrongCall = core.outcome == Outcome::unknownProperty ||
                           core.outcome == Outcome::unknownInputPair || core.outcome == Outcome::notFinite;
    // When the core has a number, the add-in must give a number record equal under sameDouble; any
    // error value fails.
    if (hasNumber(core.outcome)) {
        if (record->xltype == xltypeNum && sameDouble(record->val.num, core.value)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "type " << record->xltype << ", not the core's number " << show(core.value)
               << (record->xltype == xltypeNum ? " but " + show(record->val.num) : std::string());
    }
    const std::uint16_t error = wrongCall ? 15 : 36;
    if (record->xltype == xltypeErr && record->val.err == error) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "type " << record->xltype << ", not the error value " << error
                                         << " for '" << outcomeText(core.outcome) << "'";
}

// A starting state: with TP, b is a pressure; with TX, b is a vapour mass fraction and needs no
// conversion.
struct BaseState {
    const char* what;
    InputPair pair;
    double a;  // in unit system 7: K, kPa, and a vapour mass fraction
    double b;
};

// Each base state gives every input in the caller's units, as the core
// answers them there; every pair then starts from the same state.
const BaseState baseStates[] = {
    {"compressed liquid", InputPair::TP, 300.0, 1000.0},
    {"vapour", InputPair::TP, 350.0, 100.0},
    {"supercritical", InputPair::TP, 500.0, 5000.0},
    {"beyond the published range", InputPair::TP, 800.0, 1000.0},
    {"two-phase", InputPair::TX, 300.0, 0.4},
};

// Converts the base state to the caller's units (the temperature always, b only when it is a
// pressure), then asks the core for the property named by the letter. A letter the state has no
// value for, such as X in a single phase, comes back as NaN, and the callers skip that pair.
double inputOf(char letter, const BaseState& base, UnitSystem units) {
    const double a = tempInUnits(base.a, units);
    const double b = base.pair == InputPair::TP ? presInUnits(base.b, units) : base.b;
    return propertyOf(*propertyNamed(std::string(1, letter)), base.pair, a, b, units).value;
}

}  // namespace

using CompanionCalls = AddinTest;

// Every property from every pair, in both orders of the code, in every unit
// system (and two codes outside them, which the core refuses), answers what
// the core answers, to the bit.
TEST_F(CompanionCalls, EveryPropertyFromEveryPairAnswersTheCoresBits) {
    // Counts of core answers with a number and with an error, for the closing check.
    int numbers = 0;
    int errors = 0;
    for (const BaseState& base : baseStates) {
        // Systems 0 to 7, plus −1 and 8, which the core refuses; the add-in must give the same
        // refusal.
        for (const UnitSystem units : {0, 1, 2, 3, 4, 5, 6, 7, -1, 8}) {
            for (const InputPairInfo& pair : inputPairList) {
                const double a = inputOf(pair.first.letter, base, units);
                const double b = inputOf(pair.second.letter, base, units);
                // A single-phase state has no vapour mass fraction to start from.
                if (std::isnan(a) || std::isnan(b)) {
                    continue;
                }
                const std::string code = pair.code;
                // The letters swapped: the export must accept either order when the numbers are
                // swapped to match.
                const std::string reversed{code[1], code[0]};
                const auto forward = countedText(code);
                const auto backward = countedText(reversed);
                for (const PropertyInfo& info : propertyList) {
                    SCOPED_TRACE(testing::Message() << info.name << "Of(\"" << code << "\", " << show(a) << ", "
                                                    << show(b) << ", " << units << "), " << base.what);
                    const PropertyResult core = propertyOf(info.property, pair.pair, a, b, units);
                    const PropertyEntry entry = exportOf(info.property);
                    EXPECT_TRUE(answers(entry(forward.get(), a, b, units), core));
                    EXPECT_TRUE(answers(entry(backward.get(), b, a, units), core)) << "as " << reversed;
                    // Counted once per property and pair, whichever order was called.
                    ++(hasNumber(core.outcome) ? numbers : errors);
                }
            }
        }
    }
    // The base states give numbers for most calls: the properties a phase
    // lacks are the errors.
    EXPECT_GT(numbers, 3 * errors);
}

// PropertyOf takes the property name and each input letter as separate texts. In four unit systems
// it must match the core and must not care in which order the two named inputs come.
TEST_F(CompanionCalls, PropertyOfAnswersAsThePropertyFunctions) {
    const GeneralEntry general = propertyOfEntry();
    for (const BaseState& base : baseStates) {
        for (const UnitSystem units : {0, 3, 5, 7}) {
            for (const InputPairInfo& pair : inputPairList) {
                const double a = inputOf(pair.first.letter, base, units);
                const double b = inputOf(pair.second.letter, base, units);
                if (std::isnan(a) || std::isnan(b)) {
                    continue;
                }
                // Single-letter texts for the two inputs, built once per pair and reused for every
                // property.
                const auto first = countedText(std::string(1, pair.first.letter));
                const auto second = countedText(std::string(1, pair.second.letter));
                for (const PropertyInfo& info : propertyList) {
                    SCOPED_TRACE(testing::Message() << "PropertyOf(\"" << info.name << "\", \"" << pair.first.letter
                                                    << "\", " << show(a) << ", \"" << pair.second.letter << "\", "
                                                    << show(b) << ", " << units << "), " << base.what);
                    const PropertyResult core = propertyOf(info.property, pair.pair, a, b, units);
                    const auto output = countedText(info.name);
                    EXPECT_TRUE(answers(general(output.get(), first.get(), a, second.get(), b, units), core));
                    EXPECT_TRUE(answers(general(output.get(), second.get(), b, first.get(), a, units), core))
                        << "inputs in the other order";
                }
            }
        }
    }
}

// States known to have no number, each checked against the core's outcome
// first, so that the table keeps meaning what it says.
TEST_F(CompanionCalls, StatesWithoutTheNumberAnswerTheirErrorValue) {
    struct Row {
        const char* what;
        Property property;
        const char* code;
        double a;
        double b;
        UnitSystem units;
        Outcome outcome;
        std::uint16_t error;
    };
    // The error column follows answers(): 36 for a state outside the range or lacking the
    // property, 15 for a non-finite input or a pair the list lacks, TT included.
    const Row rows[] = {
        {"above 1000 K", Property::T, "TP", 2000.0, 1000.0, 7, Outcome::outsideRange, 36},
        {"above 50 MPa", Property::H, "PT", 60.0, 300.0, 3, Outcome::outsideRange, 36},
        {"negative density", Property::P, "TD", 300.0, -1.0, 7, Outcome::outsideRange, 36},
        {"cp of a two-phase mixture", Property::Cp, "TX", 300.0, 0.4, 7, Outcome::notDefined, 36},
        {"quality of a liquid", Property::X, "TP", 300.0, 1000.0, 7, Outcome::notDefined, 36},
        {"surface tension above Tc", Property::Sigma, "TP", 500.0, 5000.0, 7, Outcome::notDefined, 36},
        {"a NaN input", Property::H, "TP", notANumber, 1000.0, 7, Outcome::notFinite, 15},
        {"an infinite input", Property::H, "PH", 1000.0, -infinity, 7, Outcome::notFinite, 15},
        {"a pair the list lacks", Property::H, "TU", 300.0, 200.0, 7, Outcome::unknownInputPair, 15},
        {"one input twice", Property::H, "TT", 300.0, 300.0, 7, Outcome::unknownInputPair, 15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The core is checked first, so a row whose outcome no longer holds fails here instead of
        // passing for another reason; the second call only builds the message.
        ASSERT_EQ(propertyOf(row.property, row.code, row.a, row.b, row.units).outcome, row.outcome)
            << outcomeText(propertyOf(row.property, row.code, row.a, row.b, row.units).outcome);
        const XLOPER* record = exportOf(row.property)(countedText(row.code).get(), row.a, row.b, row.units);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->xltype, xltypeErr);
        EXPECT_EQ(record->val.err, row.error);
    }
}

// The codes as typed: any case, either order, spaces around; anything else,
// or no text at all, is #VALUE!. Each text is held in exactly its count.
TEST_F(CompanionCalls, PairCodesAsTyped) {
    const PropertyEntry cp = exportOf(Property::Cp);
    // The expected answer for every accepted spelling: Cp from P = 10 and H = 250 in unit system
    // 1.
    const PropertyResult ph = propertyOf(Property::Cp, InputPair::PH, 10.0, 250.0, 1);
    ASSERT_TRUE(hasNumber(ph.outcome));
    struct Row {
        const char* what;
        std::optional<std::string> code;  // nothing: a null pointer
        bool reversed;
        bool number;
    };
    // PH followed by 253 spaces is 255 bytes and is trimmed to a code, while 255 letters form no
    // code. A tab, an inner space or a counted zero byte is part of the text and makes it refused.
    const Row rows[] = {
        {"as listed", "PH", false, true},
        {"lower case", "ph", false, true},
        {"mixed case, reversed", "hP", true, true},
        {"spaces around", "  pH ", false, true},
        {"255 bytes: the code and spaces", "PH" + std::string(253, ' '), false, true},
        {"empty", "", false, false},
        {"null pointer", std::nullopt, false, false},
        {"255 letters", std::string(255, 'P'), false, false},
        {"a space inside", "P H", false, false},
        {"a tab before", "\tPH", false, false},
        {"three letters", "PHX", false, false},
        {"bytes outside ASCII", "P\xC3\x9F", false, false},
        {"a zero byte counted", std::string("PH\0", 3), false, false},
        {"unknown letters", "QZ", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without a code the export gets a null pointer, which must also give #VALUE!.
        const auto text = row.code ? countedText(*row.code) : nullptr;
        // Reversed rows swap the numbers along with the letters, so hP receives H = 250 first.
        const XLOPER* record = row.reversed ? cp(text.get(), 250.0, 10.0, 1) : cp(text.get(), 10.0, 250.0, 1);
        if (row.number) {
            EXPECT_TRUE(answers(record, ph));
        } else {
            ASSERT_EQ(record->xltype, xltypeErr);
            EXPECT_EQ(record->val.err, 15);
        }
    }
    // A count short of the bytes that follow: only the counted bytes are the code.
    const unsigned char counted[] = {2, 'P', 'H', 'X'};
    // A raw counted text: the count 2 covers P and H, and the trailing X must not be read.
    EXPECT_TRUE(answers(cp(counted, 10.0, 250.0, 1), ph));
}

TEST_F(CompanionCalls, NamesOfPropertyOfAsTyped) {
    const GeneralEntry general = propertyOfEntry();
    const PropertyResult ph = propertyOf(Property::Cp, InputPair::PH, 10.0, 250.0, 1);
    struct Row {
        const char* what;
        std::optional<std::string> output;
        std::optional<std::string> first;
        std::optional<std::string> second;
        bool number;
    };
    // The output text of 253 spaces and cp is 255 bytes. CpOf is an export's name, not a
    // property's, and is refused; a pair code, an empty text or a repeated letter is no valid
    // input either.
    const Row rows[] = {
        {"as listed", "Cp", "P", "H", true},
        {"any case, spaces around", " CP ", "p", " h", true},
        {"the longest output text", std::string(253, ' ') + "cp", "P", "H", true},
        {"no output", std::nullopt, "P", "H", false},
        {"no first input", "Cp", std::nullopt, "H", false},
        {"no second input", "Cp", "P", std::nullopt, false},
        {"an unknown property", "Foo", "P", "H", false},
        {"the function's name for the property", "CpOf", "P", "H", false},
        {"an empty input", "Cp", "", "H", false},
        {"a pair code for an input", "Cp", "PH", "H", false},
        {"one input twice", "Cp", "P", "P", false},
        {"an unknown input", "Cp", "Q", "H", false},
        {"bytes outside ASCII", "C\xFF", "P", "H", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto output = row.output ? countedText(*row.output) : nullptr;
        const auto first = row.first ? countedText(*row.first) : nullptr;
        const auto second = row.second ? countedText(*row.second) : nullptr;
        // The inputs are always P = 10 and H = 250 in system 1, the same call as the expected
        // answer.
        const XLOPER* record = general(output.get(), first.get(), 10.0, second.get(), 250.0, 1);
        if (row.number) {
            EXPECT_TRUE(answers(record, ph));
        } else {
            ASSERT_EQ(record->xltype, xltypeErr);
            EXPECT_EQ(record->val.err, 15);
        }
    }
}

// One static record, overwritten by each call, whatever the function.
TEST_F(CompanionCalls, EveryExportAnswersTheSameRecord) {
    const auto code = countedText("TP");
    // Two different exports called with the same code and state.
    const XLOPER* first = exportOf(Property::T)(code.get(), 300.0, 1000.0, 7);
    const XLOPER* second = exportOf(Property::P)(code.get(), 300.0, 1000.0, 7);
    const auto name = countedText("Foo");
    // An unknown name in every place gives an error, still through the same record.
    const XLOPER* third = propertyOfEntry()(name.get(), name.get(), 1.0, name.get(), 2.0, 7);
    // Pointer equality: a caller must copy an answer before its next call to any export.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_EQ(third->xltype, xltypeErr);
}

// DerivativeOf answers the core's bits, or the error value of its outcome:
// single phases and a mixture, the saturation line with X, a letter or a pair
// that is not one, and a derivative with no finite value.
TEST_F(CompanionCalls, DerivativeOfAnswersTheCore) {
    struct Row {
        const char* pair;
        double a, b;
        const char* code;
        std::int32_t units;
    };
    // The rows include a lower-case pair and code, a two-phase state, X on the saturation line,
    // unknown letters in the code and in the pair, a state outside the range and a NaN input. The
    // expectation is whatever the core decides for the same arguments.
    const Row rows[] = {{"PH", 10, 250, "DPH", 1},   {"hp", 250, 10, "dhp", 1},     {"TP", 300, 1000, "TPS", 7},
                        {"TX", 300, 0.4, "DPH", 7},  {"PX", 1000, 0, "DPX", 7},     {"TP", 80, 145, "HTP", 0},
                        {"TX", 300, 0.4, "HTP", 7},  {"TP", 300, 1000, "XHP", 7},   {"TP", 300, 1000, "DQH", 7},
                        {"QP", 300, 1000, "DPH", 7}, {"TP", 2000, 1000, "DPH", 7},  {"TP", notANumber, 1000, "DPH", 7}};
    const auto entry = addinEntry<DerivativeEntry>("DerivativeOf");
    // Without this export the pointer would be null, and the loop below must not call it.
    ASSERT_NE(entry, nullptr);
    for (const Row& row : rows) {
        const XLOPER* record = entry(countedText(row.pair).get(), row.a, row.b, countedText(row.code).get(), row.units);
        EXPECT_TRUE(answers(record, derivativeOf(row.pair, row.a, row.b, row.code, row.units)))
            << row.code << " at " << row.pair << "(" << row.a << ", " << row.b << "), units " << row.units;
    }
}
