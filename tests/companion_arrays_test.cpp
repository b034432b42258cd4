/*
 * Checks the add-in's array and companion exports (ReasonOf, StateOf and SaturationTable) against
 * the single-value exports and core functions they must agree with, calling each through
 * addinEntry as the host would. Every answer is read into a Cell, so a cell of an array and a
 * record from a single-value export compare field by field with sameCell. Array answers go through
 * copyArray, which copies every cell first and only then hands the record to xlAutoFree, because
 * the cells cannot be read after the release. Expected texts are written in UTF-8 and passed
 * through latin1Of before comparison, because the add-in answers in the host's single-byte code
 * page.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/addin_fixture.h"
#include "tests/check_values.h"
#include "tests/counted_text.h"
#include "tests/same_double.h"
#include "properties/outcome_reasons.h"
#include "properties/list_types.h"
#include "properties/property_list.h"
#include "units/unit_systems.h"

using namespace korva;

namespace {

using PropertyEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t);
using NamedEntry = XLOPER*(KORVA_CALL*)(HostText, HostText, double, HostText, double, std::int32_t);
using StateEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, std::int32_t, double);
using TableEntry = XLOPER*(KORVA_CALL*)(HostText, double, double, double, std::int32_t);
using FreeEntry = void(KORVA_CALL*)(XLOPER*);

// A NaN input stands for a value that is not finite; the exports must refuse it rather than
// compute with it.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The bytes of a counted host text.
std::string bytesOf(const XLOPER& record) {
    // The first byte is the count and the text follows with no terminator, so the string starts
    // one past the count and takes exactly that many bytes.
    return {reinterpret_cast<const char*>(record.val.str) + 1, record.val.str[0]};
}

// UTF-8 as the host's Western code page holds it: the characters our texts
// use are all below U+0100, one byte each.
std::string latin1Of(const std::string& utf8) {
    std::string out;
    // Walks byte by byte; a byte above 0x7F also consumes the byte after it, through the
    // pre-increment inside the conversion below.
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const auto c = static_cast<unsigned char>(utf8[k]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Only the lead bytes 0xC2 and 0xC3 encode characters below U+0100; any other lead is
            // reported as a failure but still converted, so the comparison goes on with a wrong
            // byte.
            EXPECT_TRUE(c == 0xC2 || c == 0xC3) << "a character beyond Latin-1 in " << utf8;
            // Puts the lead's low five bits above the continuation's low six: lead 0xC2 gives 0x80
            // to 0xBF and lead 0xC3 gives 0xC0 to 0xFF, e.g. 0xC2 then 0xA0 gives (2 << 6) | 0x20
            // = 0xA0.
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++k]) & 0x3F));
        }
    }
    return out;
}

// One cell as the test compares it: what a scalar export answered, or what
// an array cell holds.
struct Cell {
    // Fields that do not belong to the type stay zero or empty, so sameCell can compare all four
    // fields without looking at the type first.
    std::uint16_t type;
    double number;
    std::string text;
    std::uint16_t error;
};

Cell cellOf(const XLOPER& record) {
    // Starts with number, text and error cleared and fills only the member matching the record's
    // type, so a record of any other type compares by its type alone.
    Cell cell{record.xltype, 0, {}, 0};
    if (record.xltype == xltypeNum) {
        cell.number = record.val.num;
    } else if (record.xltype == xltypeStr) {
        cell.text = bytesOf(record);
    } else if (record.xltype == xltypeErr) {
        cell.error = record.val.err;
    }
    return cell;
}

::testing::AssertionResult sameCell(const Cell& got, const Cell& want) {
    // All four fields must match: a number with a stray text fails, as does a text with the right
    // bytes but another type. Numbers go through sameDouble rather than ==.
    if (got.type == want.type && sameDouble(got.number, want.number) && got.text == want.text &&
        got.error == want.error) {
        return ::testing::AssertionSuccess();
    }
    // Prints both cells in full, so a failure shows which field differs.
    return ::testing::AssertionFailure() << "type " << got.type << " (" << show(got.number) << ", '" << got.text
                                         << "', " << got.error << "), not type " << want.type << " ("
                                         << show(want.number) << ", '" << want.text << "', " << want.error << ")";
}

// An array answer copied out, then handed back to the add-in as the host
// does; the sanitizers see a leak or a second release.
struct Array {
    // The shape as the record gave it; cells holds rows × columns entries in row-major order.
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<Cell> cells;
    // Row-major index: with 3 columns, at(2, 1) reads cells[2 * 3 + 1], which is cells[7].
    [[nodiscard]] const Cell& at(std::size_t r, std::size_t c) const { return cells[r * columns + c]; }
};

::testing::AssertionResult copyArray(XLOPER* record, Array& array) {
    // Only a multi record carrying the add-in's release flag may go to xlAutoFree. Anything else,
    // null included, is reported and left alone, so a static error record is never released here.
    if (record == nullptr || record->xltype != (xltypeMulti | xlbitDLLFree)) {
        return ::testing::AssertionFailure() << "not an array for the add-in to release: type "
                                             << (record != nullptr ? record->xltype : 0);
    }
    array.rows = record->val.arraySize.rows;
    array.columns = record->val.arraySize.columns;
    // The cells sit in one block behind data. Each is copied by cellOf before the release, since
    // the block belongs to the add-in and is gone afterwards.
    const auto* cells = static_cast<const XLOPER*>(record->val.arraySize.data);
    for (std::size_t k = 0; k < array.rows * array.columns; ++k) {
        array.cells.push_back(cellOf(cells[k]));
    }
    // Released exactly once, after the last read, as the host does.
    addinEntry<FreeEntry>("xlAutoFree")(record);
    return ::testing::AssertionSuccess();
}

// Expected cells are built the way cellOf builds answered ones, with the unused fields zero.
Cell numberCell(double x) { return {xltypeNum, x, {}, 0}; }
// Converts the expected UTF-8 to the host's single-byte form, so it compares equal to the bytes
// the add-in answers.
Cell textCell(const std::string& utf8) { return {xltypeStr, 0, latin1Of(utf8), 0}; }

// What the property's own export answers for the same call.
Cell scalarOf(const std::string& property, const std::string& code, double a, double b, UnitSystem units) {
    // The property's export carries its name with Of appended, e.g. H gives HOf.
    const auto entry = addinEntry<PropertyEntry>((property + "Of").c_str());
    // The record is read at once: the exports answer through one static record that the next call
    // overwrites, so a kept pointer would later show another call's answer.
    return cellOf(*entry(countedText(code).get(), a, b, units));
}

std::string reasonOf(const std::string& output, const std::string& first, double a, const std::string& second,
                     double b, UnitSystem units) {
    // The reason's record is static, so the text is copied out here. Anything other than text
    // counts as a failure and yields an empty string.
    const XLOPER* record = addinEntry<NamedEntry>("ReasonOf")(countedText(output).get(), countedText(first).get(), a,
                                                              countedText(second).get(), b, units);
    EXPECT_EQ(record->xltype, xltypeStr) << "a text record, which the host does not release";
    return record->xltype == xltypeStr ? bytesOf(*record) : "";
}

}  // namespace

using CompanionArrays = AddinTest;

// ReasonOf answers beside PropertyOf with its arguments: nothing beside a
// plain number, the core's sentence beside an error value, in the host's
// code page. The critical point (441.81 K, 1869 kPa) is the fluid's.
TEST_F(CompanionArrays, ReasonOfSaysWhyPropertyOfHasNoNumber) {
    struct Row {
        const char* output;
        const char* first;
        double a;
        const char* second;
        double b;
        UnitSystem units;
        const char* part;  // in the reason; nullptr: no reason, a number
    };
    // A row without a part must give a number and an empty reason; every other row names a
    // fragment its reason contains. The second row shows that an output name with spaces around it
    // and lower-case input letters still give a number.
    const Row rows[] = {
        {"Cp", "T", 300, "P", 5000, 7, nullptr},
        {" cp ", "p", 10, "h", 250, 1, nullptr},
        {"Cp", "T", 25, "X", 0.5, 1, "two-phase"},
        {"T", "P", 18.7, "X", 0.5, 1, "18.69 bar"},
        {"H", "T", 180, "X", 0.5, 1, "168.66 \xC2\xB0" "C"},
        {"Cq", "T", 300, "P", 5000, 7, "'Cq'"},
        {"H", "T", 300, "T", 300, 7, "pair"},
        {"H", "T", notANumber, "P", 1000, 7, "finite"},
        {"T", "T", 800, "P", 1000, 7, "extrapolated"},
    };
    // PropertyOf is called with the same arguments, so each reason can be checked against the kind
    // of value beside it.
    const auto general = addinEntry<NamedEntry>("PropertyOf");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ReasonOf(\"" << row.output << "\", \"" << row.first << "\", " << row.a
                                        << ", \"" << row.second << "\", " << row.b << ", " << row.units << ")");
        // Copied into a Cell before any further export call can overwrite the record.
        const Cell value = cellOf(*general(countedText(row.output).get(), countedText(row.first).get(), row.a,
                                           countedText(row.second).get(), row.b, row.units));
        const std::string reason = reasonOf(row.output, row.first, row.a, row.second, row.b, row.units);
        if (row.part == nullptr) {
            EXPECT_EQ(value.type, xltypeNum);
            EXPECT_EQ(reason, "");
            continue;
        }
        // The reason must be the core's whole sentence for the same call in the host's code page,
        // not merely contain the fragment.
        EXPECT_EQ(reason, latin1Of(reasonOfNamedCall(row.output, row.first, row.a, row.second, row.b, row.units)));
        EXPECT_NE(reason.find(latin1Of(row.part)), std::string::npos) << reason;
        // An extrapolated state still gives a number, with a reason beside it; every other row
        // with a reason must give an error value.
        const bool extrapolated = std::string(row.part) == "extrapolated";
        EXPECT_EQ(value.type, extrapolated ? xltypeNum : xltypeErr) << "a reason only beside an error value, or a "
                                                                       "number beyond the published range";
    }
}

// The host takes 255 bytes: a longer reason is cut and says so.
TEST_F(CompanionArrays, ReasonOfALongNameIsCutToTheHostsLimit) {
    // A 200-letter output name is unknown to the core. The assertion below makes sure the full
    // reason really exceeds the limit, so the cut is exercised.
    const std::string name(200, 'Q');
    const std::string full = reasonOfNamedCall(name, "T", 300, "P", 5000, 7);
    ASSERT_GT(full.size(), maxHostTextLength);
    const std::string reason = reasonOf(name, "T", 300, "P", 5000, 7);
    // Cut to the limit: the first 252 bytes of the core's reason, then three dots, 252 + 3 = 255.
    EXPECT_EQ(reason.size(), maxHostTextLength);
    EXPECT_EQ(reason.substr(0, 252), full.substr(0, 252));
    EXPECT_EQ(reason.substr(252), "...");
}

// Every property of the state beside its name and unit, each value what the
// property's own export answers, the phase last; across, the same transposed.
TEST_F(CompanionArrays, StateOfAnswersEveryPropertyFunctionsCell) {
    struct Row {
        const char* code;
        double a;
        double b;
        UnitSystem units;
        const char* phase;
    };
    // The rows cover four phases and three unit systems; the two-phase row uses a lower-case code
    // with the mass fraction first.
    const Row rows[] = {
        {"PH", 10, 250, 1, "liquid"},
        {"xt", 0.5, 25, 1, "two-phase"},
        {"TP", 500, 5000, 7, "supercritical"},
        {"TP", 300, 14.5, 0, "vapour"},
    };
    // The last argument picks the layout: 0 gives one row per property, 1 gives the same table
    // transposed.
    const auto stateOf = addinEntry<StateEntry>("StateOf");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "StateOf(\"" << row.code << "\", " << row.a << ", " << row.b << ", "
                                        << row.units << ")");
        Array down;
        ASSERT_TRUE(copyArray(stateOf(countedText(row.code).get(), row.a, row.b, row.units, 0), down));
        // One row per listed property plus the phase row; the columns are name, value and unit.
        ASSERT_EQ(down.rows, propertyList.size() + 1);
        ASSERT_EQ(down.columns, 3U);
        for (std::size_t k = 0; k < propertyList.size(); ++k) {
            const PropertyInfo& info = propertyList[k];
            SCOPED_TRACE(info.name);
            EXPECT_TRUE(sameCell(down.at(k, 0), textCell(info.name)));
            // Each value must be the cell the property's own export answers, error values
            // included, so a property the phase lacks shows as that export's error.
            EXPECT_TRUE(sameCell(down.at(k, 1), scalarOf(info.name, row.code, row.a, row.b, row.units)));
            EXPECT_TRUE(sameCell(down.at(k, 2), textCell(unitSymbolOf(info.quantity, row.units))));
        }
        // The phase row has no unit: its third cell is an empty text, not a nil cell.
        EXPECT_TRUE(sameCell(down.at(propertyList.size(), 0), textCell("phase")));
        EXPECT_TRUE(sameCell(down.at(propertyList.size(), 1), textCell(row.phase)));
        EXPECT_TRUE(sameCell(down.at(propertyList.size(), 2), textCell("")));

        Array across;
        ASSERT_TRUE(copyArray(stateOf(countedText(row.code).get(), row.a, row.b, row.units, 1), across));
        ASSERT_EQ(across.rows, 3U);
        ASSERT_EQ(across.columns, down.rows);
        for (std::size_t r = 0; r < down.rows; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Transposed: across holds at row c, column r what down holds at row r, column c.
                EXPECT_TRUE(sameCell(across.at(c, r), down.at(r, c))) << r << "," << c;
            }
        }
    }
}

// No state, no array: one error value in the static record, which the host
// does not release.
TEST_F(CompanionArrays, StateOfWithoutAStateAnswersOneErrorValue) {
    struct Row {
        const char* code;
        double a;
        double b;
        std::uint16_t error;
    };
    // An unknown code or a NaN input is a wrong call and gives #VALUE!; a finite state the core
    // cannot give yields #NUM!.
    const Row rows[] = {
        {"XX", 1, 2, xlerrValue},
        {"TP", notANumber, 1000, xlerrValue},
        {"TP", 2000, 1000, xlerrNum},
        {"PX", 18.7, 0.5, xlerrNum},
    };
    const auto stateOf = addinEntry<StateEntry>("StateOf");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // The record is not passed to copyArray: it is a plain error without the release flag.
        const XLOPER* record = stateOf(countedText(row.code).get(), row.a, row.b, 1, 0);
        ASSERT_EQ(record->xltype, xltypeErr);
        EXPECT_EQ(record->val.err, row.error);
    }
}

// A heading row, then per step the saturation value, the other one, and each
// phase's properties: the numbers the property functions answer for x = 0
// and x = 1, the latent heat their difference of enthalpies.
TEST_F(CompanionArrays, SaturationTableAnswersThePropertyFunctionsOfBothPhases) {
    const auto table = addinEntry<TableEntry>("SaturationTable");
    // The expected columns after the two leading ones, in order. A null property marks the latent
    // heat, which no single export answers.
    struct Column {
        const char* heading;
        const char* property;
        double x;  // 0 liquid, 1 vapour
    };
    const Column columns[] = {
        {"D liquid (kg/m\xC2\xB3)", "D", 0}, {"D vapour (kg/m\xC2\xB3)", "D", 1},
        {"V liquid (m\xC2\xB3/kg)", "V", 0}, {"V vapour (m\xC2\xB3/kg)", "V", 1},
        {"H liquid (kJ/kg)", "H", 0},        {"H vapour (kJ/kg)", "H", 1},
        {"latent heat (kJ/kg)", nullptr, 0}, {"S liquid (kJ/(kg\xC2\xB7K))", "S", 0},
        {"S vapour (kJ/(kg\xC2\xB7K))", "S", 1}, {"Cp liquid (kJ/(kg\xC2\xB7K))", "Cp", 0},
        {"Cp vapour (kJ/(kg\xC2\xB7K))", "Cp", 1}, {"W liquid (m/s)", "W", 0},
        {"W vapour (m/s)", "W", 1},          {"Mu liquid (Pa\xC2\xB7s)", "Mu", 0},
        {"Mu vapour (Pa\xC2\xB7s)", "Mu", 1}, {"Lambda liquid (W/(m\xC2\xB7K))", "Lambda", 0},
        {"Lambda vapour (W/(m\xC2\xB7K))", "Lambda", 1}, {"Sigma (N/m)", "Sigma", 0},
    };
    // steps is the expected count of data rows; first and second are the two leading headings.
    struct Row {
        const char* along;
        double from;
        double to;
        double step;
        const char* first;
        const char* second;
        std::size_t steps;
    };
    // From −20 to 180 by 20 is 10 intervals, so 11 rows. From 300 down by 100 gives 300, 200 and
    // 100, since the next step, 0, lies below 0.5. From 25 to 25 gives one row. The padded
    // lower-case p shows the along letter trimmed and in either case.
    const Row rows[] = {
        {"T", -20, 180, 20, "T (\xC2\xB0" "C)", "P (bar)", 11},  // the last two above the critical point
        {" p ", 300, 0.5, -100, "P (psia)", "T (\xC2\xB0" "F)", 3},
        {"T", 25, 25, 1, "T (\xC2\xB0" "C)", "P (bar)", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "SaturationTable(\"" << row.along << "\", " << row.from << ", " << row.to
                                        << ", " << row.step << ")");
        // Only a heading in psia marks unit system 0; every other row uses system 1.
        const UnitSystem units = std::string(row.first).find("psia") != std::string::npos ? 0 : 1;
        Array got;
        ASSERT_TRUE(copyArray(table(countedText(row.along).get(), row.from, row.to, row.step, units), got));
        // One heading row above the steps, and two leading columns before the property columns.
        ASSERT_EQ(got.rows, 1 + row.steps);
        ASSERT_EQ(got.columns, 2 + std::size(columns));
        EXPECT_TRUE(sameCell(got.at(0, 0), textCell(row.first)));
        EXPECT_TRUE(sameCell(got.at(0, 1), textCell(row.second)));
        // The headings' units are those of system 1; the others' show in the first two.
        for (std::size_t c = 0; c < std::size(columns) && units == 1; ++c) {
            EXPECT_TRUE(sameCell(got.at(0, 2 + c), textCell(columns[c].heading)));
        }
        // Each leading heading begins with its quantity's letter, so the first letters give the
        // saturation input and the other saturation value: T and P, or P and T.
        const std::string by(1, row.first[0]);
        const std::string other(1, row.second[0]);
        // Along T the code is TX and along P it is PX; the second input is the vapour mass
        // fraction.
        const std::string code = by + "X";
        for (std::size_t k = 0; k < row.steps; ++k) {
            // The same from + k·step the table's first column must hold, e.g. −20 + 3·20 = 40 at k
            // = 3.
            const double x = row.from + static_cast<double>(k) * row.step;
            SCOPED_TRACE(testing::Message() << "at " << x);
            EXPECT_TRUE(sameCell(got.at(1 + k, 0), numberCell(x)));
            // Asking for the saturation input itself at x = 0 tells whether a saturation state
            // exists there. When it does not, as for the last two temperatures of the first row,
            // every cell after the first must be that same error cell.
            const Cell liquidT = scalarOf(by, code, x, 0, units);
            if (liquidT.type == xltypeErr) {
                for (std::size_t c = 1; c < got.columns; ++c) {
                    EXPECT_TRUE(sameCell(got.at(1 + k, c), liquidT)) << "column " << c;
                }
                continue;
            }
            // The second column is the other saturation value at the same step.
            EXPECT_TRUE(sameCell(got.at(1 + k, 1), scalarOf(other, code, x, 0, units)));
            for (std::size_t c = 0; c < std::size(columns); ++c) {
                SCOPED_TRACE(columns[c].heading);
                Cell want;
                if (columns[c].property == nullptr) {
                    // The latent heat is vapour minus liquid enthalpy at the same step, each taken
                    // from the H export.
                    want = numberCell(scalarOf("H", code, x, 1, units).number - scalarOf("H", code, x, 0, units).number);
                } else {
                    // Other columns come from the named property's export at x = 0 for the liquid
                    // or x = 1 for the vapour.
                    want = scalarOf(columns[c].property, code, x, columns[c].x, units);
                }
                EXPECT_TRUE(sameCell(got.at(1 + k, 2 + c), want));
            }
        }
    }
}

// Steps that do not lead from `from` to `to`, or an unknown `along`, are a
// wrong call (#VALUE!); more than 1000 rows, #NUM!.
TEST_F(CompanionArrays, SaturationTableRefusesWhatMakesNoTable) {
    // An infinite end is refused like a NaN one, as a wrong call.
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* along;
        double from;
        double to;
        double step;
        std::uint16_t error;  // 0: a table of `rows` rows after the heading
        std::size_t rows;
    };
    // From 0 to 100 by 0.01 is 10001 rows and from 0 to 1000 by 1 is 1001 rows, both past 1000,
    // while from 0 to 999 by 1 is exactly 1000 rows and allowed. The span of 2e308 exceeds the
    // largest double, and even 2e308 / 1e300 would be 2e8 rows. A pair code or an empty text for
    // along is refused like an unknown letter, as is a step of zero or one pointing away from to.
    const Row rows[] = {
        {"Q", 0, 1, 1, xlerrValue, 0},
        {"TP", 0, 1, 1, xlerrValue, 0},
        {"", 0, 1, 1, xlerrValue, 0},
        {"T", 0, 100, 0, xlerrValue, 0},
        {"T", 0, 100, -1, xlerrValue, 0},
        {"T", notANumber, 100, 1, xlerrValue, 0},
        {"T", 0, infinity, 1, xlerrValue, 0},
        {"T", 0, 100, 0.01, xlerrNum, 0},
        {"T", -1e308, 1e308, 1e300, xlerrNum, 0},
        {"T", 0, 1000, 1, xlerrNum, 0},
        {"T", 0, 999, 1, 0, 1000},
        {"T", 0, 0.3, 0.1, 0, 4},  // 0.3 / 0.1 falls a hair short of 3
    };
    const auto table = addinEntry<TableEntry>("SaturationTable");
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "SaturationTable(\"" << row.along << "\", " << row.from << ", " << row.to
                                        << ", " << row.step << ")");
        XLOPER* record = table(countedText(row.along).get(), row.from, row.to, row.step, 1);
        // An error is the static record and is not released; only a table goes through copyArray.
        if (row.error != 0) {
            ASSERT_EQ(record->xltype, xltypeErr);
            EXPECT_EQ(record->val.err, row.error);
            continue;
        }
        Array got;
        ASSERT_TRUE(copyArray(record, got));
        // Only the row count is checked. In the last row the fourth step, near 0.3, must be
        // counted even though the quotient falls short of 3.
        EXPECT_EQ(got.rows, 1 + row.rows);
    }
}

// xlAutoFree releases only what the add-in marked for it.
TEST_F(CompanionArrays, AutoFreeLeavesOtherRecordsAlone) {
    const auto release = addinEntry<FreeEntry>("xlAutoFree");
    // A null pointer must be ignored.
    release(nullptr);
    XLOPER* error = addinEntry<StateEntry>("StateOf")(countedText("XX").get(), 1, 2, 1, 0);
    // The static error record lacks the release flag, so it must come back untouched and still
    // hold an error.
    release(error);
    EXPECT_EQ(error->xltype, xltypeErr);
    // A multi record without the release flag, otherwise zeroed so its data pointer is null.
    // Releasing it would free memory the add-in never allocated, which the sanitizers would
    // report.
    XLOPER onStack{};
    onStack.xltype = xltypeMulti;
    release(&onStack);
}
