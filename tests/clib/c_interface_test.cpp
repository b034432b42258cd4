/*
 * Exercises the library's C entry points the way a foreign caller would, under GoogleTest. Each
 * test feeds fixed rows, or the grid built by inputs(), through one korva_* call. It compares the
 * answer with the core's C++ functions (propertyOf, derivativeOf, reasonOfCall, propertiesOfState)
 * or with another C entry point that should agree. Value and outcome are compared together through
 * Answer and same(), and every bit-for-bit claim goes through korva::sameDouble. The tests share
 * no state. The long-count test runs its memory-limited call in a forked child, so the lowered
 * address-space limit never reaches the runner.
 */
#include <algorithm>
#include <atomic>
#include <bit>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/heap_count.h"

#include "korva.h"
#include "tests/same_double.h"
#include "worksheet/core_functions.h"
#include "worksheet/function_list.h"
#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "properties/whole_state.h"

// The C interface as a caller sees it: published check values through it,
// the same bits every way it offers, its lists, and hostile calls answered
// with an outcome code.
namespace {

// Unit-system code 3. The identifier list checked further down names index 3 K_MPA_KJ, which is
// why the check values below are stated in K, MPa and kJ/kg.
constexpr int kelvinMpaKj = 3;

// Published check values of the equation of state (molar units), asked in
// K, MPa and kJ/kg through the (T, rho) pair; met to their printed digits.
TEST(CInterface, PublishedCheckValues) {
    // Turns mol/dm3 into the mass density the call takes: mol/dm3 times g/mol is g/dm3, which is
    // kg/m3. For example, 5.6 mol/dm3 becomes 1769.84864 kg/m3.
    constexpr double molarMass = 316.0444;  // g/mol
    struct Row {
        // Each row holds one state and its published molar values. Pressure and speed of sound
        // need no conversion; cv and cp are converted back to molar form after the call.
        double T_K, rho_molPerDm3, p_MPa, cv_JPerMolK, cp_JPerMolK, w_mPerS;
    };
    // Four states at two temperatures each, reaching from a near-ideal gas at 0.001 mol/dm3 to
    // dense fluid at up to about 42 MPa.
    const Row rows[] = {
        {250, 5.6, 11.459869, 277.136, 341.656, 716.250},
        {400, 4.0, 2.9272365, 308.183, 386.271, 245.654},
        {250, 0.001, 0.0020718017, 254.272, 262.742, 82.1676},
        {450, 4.6, 42.305705, 319.294, 365.304, 512.603},
    };
    for (const Row& row : rows) {
        // The table gives the density in molar units, so it is converted here before being passed
        // to the (T, rho) pair.
        const double rho = row.rho_molPerDm3 * molarMass;
        double p = 0, cv = 0, cp = 0, w = 0;
        // Only the pressure call's outcome is kept and checked. The other three calls are judged
        // by their values alone.
        const int pOutcome = korva_property(KORVA_PROPERTY_P, KORVA_PAIR_TD, row.T_K, rho, kelvinMpaKj, &p);
        korva_property(KORVA_PROPERTY_Cv, KORVA_PAIR_TD, row.T_K, rho, kelvinMpaKj, &cv);
        korva_property(KORVA_PROPERTY_Cp, KORVA_PAIR_TD, row.T_K, rho, kelvinMpaKj, &cp);
        korva_property(KORVA_PROPERTY_W, KORVA_PAIR_TD, row.T_K, rho, kelvinMpaKj, &w);
        SCOPED_TRACE(testing::Message() << "T = " << row.T_K << " K, rho = " << row.rho_molPerDm3 << " mol/dm3");
        // KORVA_EXTRAPOLATED still carries a number, so it is accepted beside KORVA_OK. Any other
        // outcome prints its text to explain the failure.
        EXPECT_TRUE(pOutcome == KORVA_OK || pOutcome == KORVA_EXTRAPOLATED) << korva_outcome_text(pOutcome);
        // The tolerance is relative with a small absolute floor. At 11.459869 MPa it allows about
        // 6.9e-7; at 0.0020718017 MPa it allows about 2.2e-10, one unit in the last printed digit.
        EXPECT_NEAR(p, row.p_MPa, 6e-8 * row.p_MPa + 1e-10);
        // cv comes back per kilogram in kJ/(kg K). Multiplying by g/mol gives J/(mol K), the
        // table's unit, and 6e-4 matches its three decimals.
        EXPECT_NEAR(cv * molarMass, row.cv_JPerMolK, 6e-4);
        EXPECT_NEAR(cp * molarMass, row.cp_JPerMolK, 6e-4);
        // The speed of sound is already in m/s, so it is compared as returned.
        EXPECT_NEAR(w, row.w_mPerS, 6e-4);
    }
}

// Pairs a value with its outcome code, so a single comparison can demand that both match.
struct Answer {
    double value;
    int outcome;
};

// Two answers are the same only when their outcome codes are equal and their values agree under
// korva::sameDouble.
bool same(Answer x, Answer y) { return x.outcome == y.outcome && korva::sameDouble(x.value, y.value); }

// States over every pair: liquid, vapour, supercritical, two-phase,
// extrapolated, and inputs without a state (K, kPa, kJ/kg, kg/m3).
struct Input {
    // A KORVA_PAIR_* code. The a and b values are in that pair's own order.
    int pair;
    double a, b;
};
// Builds 302 inputs: 60 samples for each of five pairs, then two lone rows. Because every sample
// uses the same t, the row for pair p at step k sits at index 5k + p.
std::vector<Input> inputs() {
    std::vector<Input> found;
    for (int k = 0; k < 60; ++k) {
        // t runs from 0 to exactly 1 over 60 steps, since k = 59 gives 59 / 59.
        const double t = k / 59.0;
        // The pressure grows with t squared, so the samples crowd toward the low end. At k = 1 the
        // pressure is about 12.0; at k = 59 it is 40000.5.
        found.push_back({KORVA_PAIR_TP, 170 + 800 * t, 0.5 + 40000 * t * t});
        found.push_back({KORVA_PAIR_PH, 10 + 3000 * t, 150 + 400 * t});
        // The second value sweeps the whole 0 to 1 range, so the grid includes both saturation
        // ends of this pair.
        found.push_back({KORVA_PAIR_TX, 160 + 290 * t, t});
        found.push_back({KORVA_PAIR_HS, 200 + 250 * t, 1.0 + 0.8 * t});
        found.push_back({KORVA_PAIR_TD, 300 + 200 * t, 1 + 2000 * t});
    }
    // A NaN first input, so every path must carry a state-less answer through unchanged.
    found.push_back({KORVA_PAIR_TP, NAN, 100});
    // A first input of 60000, well past the 3010 top of the pair's own sweep, so the call must
    // answer without a state.
    found.push_back({KORVA_PAIR_PH, 60000, 300});
    return found;
}

// One call, a full state and arrays on 1, 2, 8 and all threads answer the
// core's bits and outcome for every property.
TEST(CInterface, EveryWayAnswersTheCoresBits) {
    // The grid is built once and reused for every property. Row indices into it key the core
    // answers below.
    const std::vector<Input> states = inputs();
    for (int property = 0; property < KORVA_PROPERTY_COUNT; ++property) {
        std::vector<Answer> core;
        for (const Input& in : states) {
            // The core call is the reference, made with unit system 1 like every C call in this
            // test.
            const korva::PropertyResult r = korva::propertyOf(static_cast<korva::Property>(property),
                                                              static_cast<korva::InputPair>(in.pair), in.a, in.b, 1);
            core.push_back({r.value, static_cast<int>(r.outcome)});
        }
        // For each row, the single-property call and the matching slot of a full korva_state must
        // both equal the core's answer.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const Input& in = states[i];
            Answer single{};
            single.outcome = korva_property(property, in.pair, in.a, in.b, 1, &single.value);
            double all[KORVA_PROPERTY_COUNT];
            int allOutcomes[KORVA_PROPERTY_COUNT];
            // Writes every property of the state at once, one outcome per slot.
            korva_state(in.pair, in.a, in.b, 1, all, allOutcomes, KORVA_PROPERTY_COUNT);
            ASSERT_TRUE(same(single, core[i])) << korva_property_name(property) << " at row " << i;
            ASSERT_TRUE(same({all[property], allOutcomes[property]}, core[i])) << korva_property_name(property) << " at row " << i;
        }
        // Arrays of one pair at a time, in the order above.
        for (const int threads : {1, 2, 8, 0}) {
            // Gathers one pair's rows into contiguous a and b arrays. rows remembers each
            // element's index into core.
            for (int pair = 0; pair < KORVA_PAIR_COUNT; ++pair) {
                std::vector<double> a, b;
                std::vector<std::size_t> rows;
                for (std::size_t i = 0; i < states.size(); ++i) {
                    if (states[i].pair == pair) {
                        a.push_back(states[i].a);
                        b.push_back(states[i].b);
                        rows.push_back(i);
                    }
                }
                // One value and one outcome per element: 61 for TP and PH, which each gain a lone
                // row, and 60 for the other pairs.
                std::vector<double> values(a.size());
                std::vector<int> outcomes(a.size());
                // The call as a whole answers KORVA_OK even though some elements, such as the NaN
                // row, fail. Failures show only in the per-element outcomes.
                ASSERT_EQ(korva_property_array(property, pair, a.size(), a.data(), b.data(), 1, values.data(),
                                               outcomes.data(), threads),
                          KORVA_OK);
                // Element k must match the core answer for the grid row it came from.
                for (std::size_t k = 0; k < rows.size(); ++k) {
                    ASSERT_TRUE(same({values[k], outcomes[k]}, core[rows[k]]))
                        << korva_property_name(property) << " at row " << rows[k] << " on " << threads << " threads";
                }
            }
        }
    }
}

// A saturation row is the pair's states at x = 0 and x = 1, to the bit, from
// one equilibrium; the phases it finds share pressure and Gibbs energy.
TEST(CInterface, SaturationRowsAreTheStatesAtBothEnds) {
    // along is the text naming the fixed input, pair is the x pair whose states at x = 0 and x = 1
    // must match, and value is given in units.
    struct Row {
        const char* along;
        int pair;
        double value;
        int units;
    };
    // Covers upper and padded lowercase names, temperatures from 100 K to 600 K against Tc of
    // 441.81 K, a NaN, pressures in several systems up to 50 MPa, and unit system 9, which is
    // outside the eight.
    const Row rows[] = {
        {"T", KORVA_PAIR_TX, 300, 3},    {" t ", KORVA_PAIR_TX, 25, 1},    {"T", KORVA_PAIR_TX, 440, 3},
        {"T", KORVA_PAIR_TX, 100, 3},    {"T", KORVA_PAIR_TX, 600, 3},     {"T", KORVA_PAIR_TX, NAN, 3},
        {"P", KORVA_PAIR_PX, 0.5, 3},    {"p", KORVA_PAIR_PX, 100, 4},     {"P", KORVA_PAIR_PX, 10, 1},
        {"P", KORVA_PAIR_PX, 50, 3},     {"T", KORVA_PAIR_TX, 300, 9},
    };
    // Every property is requested, so each one is compared at both ends.
    constexpr std::size_t count = KORVA_PROPERTY_COUNT;
    for (const Row& row : rows) {
        double liquid[count], vapour[count], atZero[count], atOne[count];
        int liquidOutcomes[count], vapourOutcomes[count], zeroOutcomes[count], oneOutcomes[count];
        // The along text is passed with its length, so it needs no NUL terminator.
        const int outcome = korva_saturation(row.along, std::strlen(row.along), row.value, row.units, liquid, vapour,
                                             liquidOutcomes, vapourOutcomes, count);
        // The saturation outcome must equal the outcome of the x = 0 state. The x = 1 call is used
        // only for its values.
        const int zero = korva_state(row.pair, row.value, 0, row.units, atZero, zeroOutcomes, count);
        korva_state(row.pair, row.value, 1, row.units, atOne, oneOutcomes, count);
        EXPECT_EQ(outcome, zero) << row.along << " " << row.value;
        for (std::size_t k = 0; k < count; ++k) {
            EXPECT_TRUE(same({liquid[k], liquidOutcomes[k]}, {atZero[k], zeroOutcomes[k]}))
                << korva_property_name(static_cast<int>(k)) << " of the liquid at " << row.along << " " << row.value;
            EXPECT_TRUE(same({vapour[k], vapourOutcomes[k]}, {atOne[k], oneOutcomes[k]}))
                << korva_property_name(static_cast<int>(k)) << " of the vapour at " << row.along << " " << row.value;
        }
        // Equilibrium is checked only where a saturation state was found.
        if (outcome == KORVA_OK) {
            // Both phases must hold exactly the same pressure. Their Gibbs energies must agree
            // within a tolerance, and the vapour's enthalpy must exceed the liquid's.
            EXPECT_EQ(liquid[KORVA_PROPERTY_P], vapour[KORVA_PROPERTY_P]);
            // The Gibbs tolerance scales with |h|, because g is h minus Ts and its rounding grows
            // with the enthalpy's size.
            EXPECT_NEAR(liquid[KORVA_PROPERTY_G], vapour[KORVA_PROPERTY_G], 1e-9 * std::fabs(liquid[KORVA_PROPERTY_H]) + 1e-9);
            EXPECT_GT(vapour[KORVA_PROPERTY_H] - liquid[KORVA_PROPERTY_H], 0);
        }
    }
    double liquid[count], vapour[count];
    // Even a refusal writes the output arrays: the liquid temperature comes back NaN. The outcome
    // arrays may be null.
    EXPECT_EQ(korva_saturation("X", 1, 300, 3, liquid, vapour, nullptr, nullptr, count), KORVA_UNKNOWN_INPUT_PAIR);
    EXPECT_TRUE(std::isnan(liquid[KORVA_PROPERTY_T]));
    // A unit system past the list is refused with its own code.
    EXPECT_EQ(korva_saturation("T", 1, 300, 9, liquid, vapour, nullptr, nullptr, count), KORVA_UNKNOWN_UNIT_SYSTEM);
    // A null liquid array is refused before any work is done.
    EXPECT_EQ(korva_saturation("T", 1, 300, 3, nullptr, vapour, nullptr, nullptr, count), KORVA_NULL_POINTER);
}

// A saturation table's rows: floor((to - from) / step + slack) + 1, worked
// by hand. 0.3 / 0.1 is 2.9999999999999996 in doubles, 3 with the slack, so
// 4 rows; 99.9 / 0.1 rounds to 999 (1000 rows, the limit); 100 / 0.1 to 1000
// or a hair below it, 1000 with the slack (1001 rows, one too many).
TEST(CInterface, SaturationTableRowsCountTheSteps) {
    // answer is the call's return code, and rows is what it writes through its count pointer.
    struct Row {
        double from, to, step;
        int answer;
        double rows;  // *rows: the count however large, NaN where the step leads nowhere
    };
    // Further worked rows. With 300 to 0.5 in steps of -100, the ratio is 2.995, floor gives 2,
    // and adding 1 gives 3 rows. With 0 to 0.99999 in steps of 0.1, the ratio is 9.9999 and the
    // slack is too small to lift it, so 10 rows. With 0 to 1 in steps of 3, the ratio is 0.33, so
    // only the first row. A NaN or infinite input, a zero step, or a step pointing away from `to`
    // all give NO_STEPS and a NaN count.
    const Row rows[] = {
        {0, 0.3, 0.1, 4, 4},          // a step a hair short of `to` still reaches it
        {0, -0.3, -0.1, 4, 4},        // downwards
        {-20, 180, 20, 11, 11},       // exact steps
        {300, 0.5, -100, 3, 3},       // 300, 200, 100: the last step would pass 0.5
        {0, 0.99999, 0.1, 10, 10},    // 9.9999 steps: short by more than the slack
        {0, 1, 3, 1, 1},              // a step past `to`: the first row alone
        {300, 300, 1, 1, 1},          // from = to, either sign of step
        {300, 300, -1, 1, 1},
        {0, 999, 1, 1000, 1000},      // the limit itself
        {0, 99.9, 0.1, 1000, 1000},
        {0, 1000, 1, KORVA_SATURATION_TABLE_TOO_MANY_ROWS, 1001},
        {0, 100, 0.1, KORVA_SATURATION_TABLE_TOO_MANY_ROWS, 1001},
        {-1e308, 1e308, 1e300, KORVA_SATURATION_TABLE_TOO_MANY_ROWS, INFINITY},  // to - from overflows
        {0, 100, -1, KORVA_SATURATION_TABLE_NO_STEPS, NAN},  // away from `to`
        {100, 0, 1, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
        {0, 100, 0, KORVA_SATURATION_TABLE_NO_STEPS, NAN},   // a zero step
        {NAN, 100, 1, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
        {0, NAN, 1, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
        {0, 100, NAN, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
        {0, INFINITY, 1, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
        {0, 100, INFINITY, KORVA_SATURATION_TABLE_NO_STEPS, NAN},
    };
    // The limit is pinned here so the rows at 1000 and 1001 stay on the right side of it.
    static_assert(KORVA_SATURATION_TABLE_MAX_ROWS == 1000, "the rows above are worked for a limit of 1000");
    for (const Row& row : rows) {
        // Starts at -7, so every row proves the count is written, refusals included.
        double count = -7;
        EXPECT_EQ(korva_saturation_table_rows(row.from, row.to, row.step, &count), row.answer)
            << row.from << " to " << row.to << " in steps of " << row.step;
        EXPECT_TRUE(korva::sameDouble(count, row.rows))
            << row.from << " to " << row.to << " in steps of " << row.step << ": " << count;
        // A null count pointer is allowed and does not change the answer.
        EXPECT_EQ(korva_saturation_table_rows(row.from, row.to, row.step, nullptr), row.answer);
    }
}

// Full states as arrays: the same as one korva_state each, for any thread count.
TEST(CInterface, StateArraysAnswerSingleStates) {
    // Uses only the grid's PH inputs: the 60 sweep rows plus the lone 60000 row.
    std::vector<double> a, b;
    for (const Input& in : inputs()) {
        if (in.pair == KORVA_PAIR_PH) {
            a.push_back(in.a);
            b.push_back(in.b);
        }
    }
    // n is 61. The outputs are laid out row-major, one block of count slots per state.
    const std::size_t n = a.size(), count = KORVA_PROPERTY_COUNT;
    std::vector<double> expected(n * count);
    std::vector<int> expectedOutcomes(n * count);
    for (std::size_t i = 0; i < n; ++i) {
        // The expected block for state i starts at i * count, and is computed with unit system 0.
        korva_state(KORVA_PAIR_PH, a[i], b[i], 0, &expected[i * count], &expectedOutcomes[i * count], count);
    }
    for (const int threads : {1, 2, 8}) {
        std::vector<double> values(n * count);
        std::vector<int> outcomes(n * count);
        // The array call must fill the same row-major layout for each thread count.
        ASSERT_EQ(korva_state_array(KORVA_PAIR_PH, n, a.data(), b.data(), 0, values.data(), outcomes.data(), count,
                                    threads),
                  KORVA_OK);
        // k / count names the state and k % count names the property in the failure message.
        for (std::size_t k = 0; k < n * count; ++k) {
            ASSERT_TRUE(same({values[k], outcomes[k]}, {expected[k], expectedOutcomes[k]}))
                << "state " << k / count << ", property " << k % count << ", " << threads << " threads";
        }
    }
}

// Names in any case and either order; a and b follow the code's order.
TEST(CInterface, NamesReadAsTheSpreadsheetReadsThem) {
    // All three results come from the same state, asked for in three ways.
    double byCodes = 0, byNames = 0, reversed = 0;
    // The reference: property and pair given by their codes.
    korva_property(KORVA_PROPERTY_Cp, KORVA_PAIR_PH, 10, 250, 1, &byCodes);
    EXPECT_EQ(korva_property_by_name("cp", KORVA_NUL_TERMINATED, "PH", KORVA_NUL_TERMINATED, 10, 250, 1, &byNames),
              KORVA_OK);
    // " CP " is padded and 4 bytes long. "hp" reverses the pair, so a is the enthalpy 250 and b
    // the pressure 10. Reversed and padded, the call must still give the same bits.
    EXPECT_EQ(korva_property_by_name(" CP ", 4, "hp", 2, 250, 10, 1, &reversed), KORVA_OK);
    EXPECT_TRUE(korva::sameDouble(byCodes, byNames));
    EXPECT_TRUE(korva::sameDouble(byCodes, reversed));
    // Every property's name must read back to its own code.
    for (int k = 0; k < korva_property_count(); ++k) {
        EXPECT_EQ(korva_property_code(korva_property_name(k), KORVA_NUL_TERMINATED), k);
    }
    // Each pair name is read twice, in its written and its swapped letter order. Both give the
    // same code, and isReversed reports which order was read.
    for (int k = 0; k < korva_input_pair_count(); ++k) {
        const std::string code = korva_input_pair_name(k);
        const std::string swapped{code[1], code[0]};
        // Starts at -1, so the test can see that the call writes it.
        int isReversed = -1;
        EXPECT_EQ(korva_input_pair_code(code.c_str(), KORVA_NUL_TERMINATED, &isReversed), k);
        EXPECT_EQ(isReversed, 0);
        EXPECT_EQ(korva_input_pair_code(swapped.c_str(), KORVA_NUL_TERMINATED, &isReversed), k);
        EXPECT_EQ(isReversed, 1);
    }
}

// The lists and units are the core's; codes outside them answer NULL.
TEST(CInterface, ListsAndConstants) {
    // Unit strings depend on the unit system: system 0 gives Btu-based units for cp.
    EXPECT_STREQ(korva_property_unit(KORVA_PROPERTY_Cp, 0), "Btu/(lb·°F)");
    EXPECT_STREQ(korva_property_unit(KORVA_PROPERTY_Mu, 5), "kg/(m·h)");
    // A dimensionless property answers an empty string, not NULL.
    EXPECT_STREQ(korva_property_unit(KORVA_PROPERTY_Z, 1), "");
    EXPECT_STREQ(korva_input_pair_unit(KORVA_PAIR_PH, 1, 0), "Btu/lb");
    EXPECT_STREQ(korva_input_pair_help(KORVA_PAIR_TX, 1), "vapour mass fraction (0-1)");
    EXPECT_STREQ(korva_unit_system_name(1), "°C, bar, m³/kg, kJ/kg");
    // A unit-system code of 100 gets the name of system 7, the system korva_fallback_unit_system()
    // reports. korva_constant_in_units does not fall back: it answers NaN for system 8 below.
    EXPECT_STREQ(korva_unit_system_name(100), korva_unit_system_name(7));
    EXPECT_EQ(korva_unit_system_count(), 8);
    // Codes below zero, one past the end and at both int limits must not index a table. The
    // listers answer NULL or NaN there. korva_outcome_text still answers some text.
    for (const int outside : {-1, static_cast<int>(KORVA_PROPERTY_COUNT), INT_MAX, INT_MIN}) {
        EXPECT_EQ(korva_property_name(outside), nullptr);
        EXPECT_EQ(korva_property_help(outside), nullptr);
        EXPECT_EQ(korva_property_description(outside), nullptr);
        EXPECT_EQ(korva_property_unit(outside, 1), nullptr);
        EXPECT_EQ(korva_input_pair_name(outside), nullptr);
        EXPECT_EQ(korva_input_pair_help(KORVA_PAIR_TP, outside), nullptr);
        EXPECT_EQ(korva_input_pair_unit(outside, 0, 1), nullptr);
        EXPECT_EQ(korva_constant_name(outside), nullptr);
        EXPECT_TRUE(std::isnan(korva_constant_value(outside)));
        EXPECT_NE(korva_outcome_text(outside), nullptr);
    }
    // The published constants.
    EXPECT_EQ(korva_constant_value(korva_constant_code("Tc_K", KORVA_NUL_TERMINATED)), 441.81);
    EXPECT_EQ(korva_constant_value(korva_constant_code("Pc_kPa", KORVA_NUL_TERMINATED)), 1869.0);
    EXPECT_EQ(korva_constant_value(korva_constant_code("Mw_g_mol", KORVA_NUL_TERMINATED)), 316.0444);
    // Constant keys must match in full: "Tc" alone is not a key.
    EXPECT_EQ(korva_constant_code("Tc", KORVA_NUL_TERMINATED), -1);
    // In a caller's units: the worksheet functions' saturation functions answer the
    // critical and triple points beyond the line, converted their own way.
    const int Tc = korva_constant_code("Tc_K", KORVA_NUL_TERMINATED);
    const int Ptp = korva_constant_code("Ptp_kPa", KORVA_NUL_TERMINATED);
    const int Mw = korva_constant_code("Mw_g_mol", KORVA_NUL_TERMINATED);
    // In each unit system, Tsat at a pressure of 1e30 must give the critical temperature, and Psat
    // at -1e30 the triple-point pressure. The pressure is checked as a ratio within 1e-12 because
    // its size changes from system to system.
    for (int units = 0; units < korva_unit_system_count(); ++units) {
        EXPECT_NEAR(korva_constant_in_units(Tc, units), korva_Tsat(1e30, units), 1e-9) << units;
        EXPECT_NEAR(korva_constant_in_units(Ptp, units) / korva_Psat(-1e30, units), 1.0, 1e-12) << units;
        EXPECT_STREQ(korva_constant_unit(Tc, units), korva_input_pair_unit(KORVA_PAIR_TP, 0, units)) << units;
        // The molar mass has no unit system, so it comes back unchanged in every one.
        EXPECT_EQ(korva_constant_in_units(Mw, units), 316.0444);
    }
    // System 8 is one past the list and gives NaN. A unit code of -1 gives a NULL unit, and
    // constant code -1 gives NaN.
    EXPECT_TRUE(std::isnan(korva_constant_in_units(Tc, 8)));
    EXPECT_EQ(korva_constant_unit(Tc, -1), nullptr);
    EXPECT_TRUE(std::isnan(korva_constant_in_units(-1, 1)));
    // The equation's own critical point lies just above the published one.
    const double TcEquation = korva_constant_value(korva_constant_code("TcEquation_K", KORVA_NUL_TERMINATED));
    EXPECT_GT(TcEquation, 441.81);
    EXPECT_LT(TcEquation, 441.81 + 1e-4);
    EXPECT_STREQ(korva_version(), KORVA_VERSION_STRING);
    // The version number packs the parts in decimal: version 1.2.3 would be 10203.
    EXPECT_EQ(korva_version_number(), KORVA_VERSION_MAJOR * 10000 + KORVA_VERSION_MINOR * 100 + KORVA_VERSION_PATCH);
}

// The worksheet functions under their own names are the core functions, bit for bit.
TEST(CInterface, WorksheetFunctionsAreTheCoreFunctions) {
    // Every one-input function is called at each temperature in each unit system. Each two-input
    // function is called at every pair of temperature and second input. Unit system 42 is past the
    // list, so the fallback path is compared too.
    const double temperatures[] = {-40, 25, 150, 168.66};
    const double others[] = {0.5, 10, 0.01, 300};
    for (const int units : {0, 1, 3, 7, 42}) {
        for (const double T : temperatures) {
            for (const double b : others) {
// KORVA_WORKSHEET_FUNCTIONS expands one of the two macros per worksheet function, chosen by its
// argument count. Each expansion compares the C export korva_<name> with korva::<name> at the same
// arguments. b is unused by the one-input kind.
#define KORVA_SAME_ONE(name, help, description, result, ...) \
    EXPECT_TRUE(korva::sameDouble(korva_##name(T, units), korva::name(T, units))) << #name;
#define KORVA_SAME_TWO(name, help, description, result, ...) \
    EXPECT_TRUE(korva::sameDouble(korva_##name(T, b, units), korva::name(T, b, units))) << #name;
                KORVA_WORKSHEET_FUNCTIONS(KORVA_SAME_ONE, KORVA_SAME_TWO)
#undef KORVA_SAME_ONE
#undef KORVA_SAME_TWO
            }
        }
    }
}

// Hostile calls: an outcome code, never a crash, and nothing read past a
// text's length (the texts below have no NUL; the sanitizers watch).
TEST(CInterface, HostileCallsAnswerAnOutcome) {
    // These name arrays have no NUL terminator, so any read past the given length would be out of
    // bounds.
    const char cp[2] = {'C', 'p'};
    const char ph[2] = {'P', 'H'};
    // A NUL at index 2, followed by filler up to the stated length of 8. The name must end at the
    // NUL.
    const char padded[8] = {'C', 'p', '\0', 'x', 'x', 'x', 'x', 'x'};
    // Four identical PH states for the array rows. value, values and outcomes are written by many
    // rows in turn.
    double value = 0, values[4] = {}, a[4] = {10, 10, 10, 10}, b[4] = {250, 250, 250, 250};
    int outcomes[4] = {};
    struct Row {
        const char* what;
        int outcome;
        int expected;
    };
    // Every call runs while this array is built, before any check. Each row stores only its return
    // code.
    const Row rows[] = {
        {"a NULL value", korva_property(KORVA_PROPERTY_T, KORVA_PAIR_TP, 300, 100, 7, nullptr), KORVA_NULL_POINTER},
        {"a property code below the list", korva_property(-1, KORVA_PAIR_TP, 300, 100, 7, &value), KORVA_UNKNOWN_PROPERTY},
        {"a property code past the list", korva_property(KORVA_PROPERTY_COUNT, KORVA_PAIR_TP, 300, 100, 7, &value),
         KORVA_UNKNOWN_PROPERTY},
        {"a pair code past the list", korva_property(KORVA_PROPERTY_T, INT_MAX, 300, 100, 7, &value), KORVA_UNKNOWN_INPUT_PAIR},
        {"unterminated names of their length", korva_property_by_name(cp, 2, ph, 2, 10, 250, 1, &value), KORVA_OK},
        {"a name ending at a NUL before its length", korva_property_by_name(padded, 8, ph, 2, 10, 250, 1, &value), KORVA_OK},
        {"a name of length 0", korva_property_by_name(cp, 0, ph, 2, 10, 250, 1, &value), KORVA_UNKNOWN_PROPERTY},
        {"a pair cut short by its length", korva_property_by_name(cp, 2, ph, 1, 10, 250, 1, &value), KORVA_UNKNOWN_INPUT_PAIR},
        {"a NULL name", korva_property_by_name(nullptr, 2, ph, 2, 10, 250, 1, &value), KORVA_NULL_POINTER},
        {"a NULL pair", korva_property_by_name(cp, 2, nullptr, 0, 10, 250, 1, &value), KORVA_NULL_POINTER},
        {"bytes outside ASCII", korva_property_by_name("C\xc3\xbf", 3, ph, 2, 10, 250, 1, &value), KORVA_UNKNOWN_PROPERTY},
        {"n = 0 with NULL arrays", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, 0, nullptr, nullptr, 1, nullptr, nullptr, 1),
         KORVA_OK},
        {"a NULL input array", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, 4, nullptr, b, 1, values, outcomes, 1),
         KORVA_NULL_POINTER},
        {"a NULL output array", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, 4, a, b, 1, nullptr, outcomes, 1),
         KORVA_NULL_POINTER},
        {"n larger than any array", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, SIZE_MAX, a, b, 1, values, outcomes, 1),
         KORVA_BAD_ARGUMENT},
        {"a negative thread count", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, 4, a, b, 1, values, outcomes, -1),
         KORVA_BAD_ARGUMENT},
        {"far more threads than states", korva_property_array(KORVA_PROPERTY_T, KORVA_PAIR_PH, 4, a, b, 1, values, nullptr, INT_MAX),
         KORVA_OK},
        {"an unknown name in an array call",
         korva_property_array_by_name("Foo", KORVA_NUL_TERMINATED, ph, 2, 4, a, b, 1, values, outcomes, 2), KORVA_UNKNOWN_PROPERTY},
        {"NULL names in an array call", korva_property_array_by_name(nullptr, 0, nullptr, 0, 4, a, b, 1, values, outcomes, 2),
         KORVA_NULL_POINTER},
        {"n states times the properties past any array",
         korva_state_array(KORVA_PAIR_PH, SIZE_MAX / 16, a, b, 1, values, outcomes, KORVA_PROPERTY_COUNT, 1), KORVA_BAD_ARGUMENT},
        {"full states into no array", korva_state_array(KORVA_PAIR_PH, 4, a, b, 1, nullptr, nullptr, 3, 1), KORVA_NULL_POINTER},
        {"full states of no properties", korva_state_array(KORVA_PAIR_PH, 4, a, b, 1, nullptr, nullptr, 0, 1), KORVA_OK},
        {"a state into no array", korva_state(KORVA_PAIR_PH, 10, 250, 1, nullptr, nullptr, 1), KORVA_NULL_POINTER},
        {"a state with an unknown pair", korva_state(-3, 10, 250, 1, values, outcomes, 4), KORVA_UNKNOWN_INPUT_PAIR},
    };
    // Each row's outcome text is printed with it, so an unexpected code explains itself.
    for (const Row& row : rows) {
        EXPECT_EQ(row.outcome, row.expected) << row.what << ": " << korva_outcome_text(row.outcome);
    }
}

// The reason is the sentence every host shows, cut to the caller's buffer
// and always terminated; its length says how much room it needs.
TEST(CInterface, ReasonsAreTheHostsSentences) {
    // The property and pair are passed as text, exactly as a host would pass them.
    struct Row {
        const char* property;
        const char* pair;
        double a, b;
        int units;
    };
    // The rows cover cp in two phases, a temperature far out of range, an unknown property, an
    // unknown pair, a state with a number, and a NaN input.
    const Row rows[] = {{"Cp", "TX", 25, 0.5, 1}, {"H", "TP", 2000, 100, 7}, {"Foo", "PH", 10, 250, 1},
                        {"T", "PQ", 10, 250, 1},  {"Cp", "PH", 10, 250, 1}, {"H", "TP", NAN, 100, 7}};
    for (const Row& row : rows) {
        const std::string expected = korva::reasonOfCall(row.property, row.pair, row.a, row.b, row.units);
        // A null buffer of size 0 asks only for the length, counted without the terminator.
        const size_t length = korva_reason(row.property, KORVA_NUL_TERMINATED, row.pair, KORVA_NUL_TERMINATED, row.a,
                                           row.b, row.units, nullptr, 0);
        ASSERT_EQ(length, expected.size()) << row.property << " " << row.pair;
        // Filled with 'x' so that a missing terminator would show up as extra text in the
        // comparison.
        std::vector<char> room(length + 1, 'x');
        korva_reason(row.property, KORVA_NUL_TERMINATED, row.pair, KORVA_NUL_TERMINATED, row.a, row.b, row.units,
                     room.data(), room.size());
        EXPECT_EQ(std::string(room.data()), expected);
        // An 8-byte buffer must receive the first 7 characters plus a NUL.
        char small[8];
        korva_reason(row.property, KORVA_NUL_TERMINATED, row.pair, KORVA_NUL_TERMINATED, row.a, row.b, row.units,
                     small, sizeof small);
        EXPECT_EQ(std::string(small), expected.substr(0, 7));
    }
    char text[16];
    // A null property name with length 0 still produces a sentence, not an empty answer.
    EXPECT_GT(korva_reason(nullptr, 0, "PH", 2, 10, 250, 1, text, sizeof text), 0U);
}

// Derivatives through the C interface: the core's bits and outcome, its
// codes read as the add-in reads them, its reasons the hosts' sentences.
TEST(CInterface, DerivativesAreTheCoresWithTheirReasons) {
    // The pair and derivative code are given as text. outcome is the code the C call must return.
    struct Row {
        const char* pair;
        double a, b;
        const char* code;
        int units;
        int outcome;
    };
    // Includes a reversed lowercase pair with swapped values, a derivative the two-phase mixture
    // does not define, an unknown letter Q, an extrapolated state, and an unknown pair.
    const Row rows[] = {{"PH", 10, 250, "DPH", 1, KORVA_OK},           {"hp", 250, 10, "dhp", 1, KORVA_OK},
                        {"TX", 300, 0.4, "DPH", 7, KORVA_OK},          {"TX", 300, 0.4, "HTP", 7, KORVA_NOT_DEFINED},
                        {"TP", 300, 1000, "DQH", 7, KORVA_UNKNOWN_PROPERTY}, {"TP", 800, 1000, "TPS", 0, KORVA_EXTRAPOLATED},
                        {"PQ", 10, 250, "DPH", 1, KORVA_UNKNOWN_INPUT_PAIR}};
    for (const Row& row : rows) {
        // The core's answer is the reference for both the value and its bits.
        const korva::PropertyResult core = korva::derivativeOf(row.pair, row.a, row.b, row.code, row.units);
        double value = 0.0;
        const int outcome = korva_derivative(row.pair, KORVA_NUL_TERMINATED, row.a, row.b, row.code,
                                             KORVA_NUL_TERMINATED, row.units, &value);
        EXPECT_EQ(outcome, row.outcome) << row.code << " at " << row.pair;
        EXPECT_TRUE(korva::sameDouble(value, core.value)) << row.code << " at " << row.pair;
        const std::string expected = korva::reasonOfDerivativeCall(row.pair, row.a, row.b, row.code, row.units);
        // The buffer is sized exactly for the sentence and its NUL, so the returned length must be
        // exactly the sentence's length.
        std::vector<char> room(expected.size() + 1);
        EXPECT_EQ(korva_derivative_reason(row.pair, KORVA_NUL_TERMINATED, row.a, row.b, row.code, KORVA_NUL_TERMINATED,
                                          row.units, room.data(), room.size()),
                  expected.size());
        EXPECT_EQ(std::string(room.data()), expected);
    }
    double value = 0.0;
    // A null pair text is refused, and the value is still written as NaN.
    EXPECT_EQ(korva_derivative(nullptr, 0, 10, 250, "DPH", 3, 1, &value), KORVA_NULL_POINTER);
    EXPECT_TRUE(std::isnan(value));
    // With length 3 only "DPH" is read, and the trailing X is never seen.
    EXPECT_EQ(korva_derivative("PH", 2, 10, 250, "DPHX", 3, 1, &value), KORVA_OK) << "three bytes of a longer text";
}

// By codes, a derivative is the text call's to the bit, with its outcome:
// every pair, each of its letters in every place, liquid, vapour,
// two-phase, extrapolated and refused states.
TEST(CInterface, DerivativesByCodesAreTheTextCalls) {
    // Nine letters; their indices are the codes korva_derivative_of takes, so D is 2.
    const std::string letters = korva_derivative_letters();
    ASSERT_EQ(letters, "TPDVHSUGX");
    struct State {
        // The derivative letters are drawn from this list, each selected by its index.
        double a, b;  // in the pair's order, unit system 7 (K, kPa, kJ/kg); X as it is
    };
    const State states[] = {{300, 1000}, {250, 5}, {10, 250}, {800, 0.4}, {-1, 1e9}};
    for (int pair = 0; pair < korva_input_pair_count(); ++pair) {
        for (const State& state : states) {
            for (std::size_t k = 0; k < letters.size(); ++k) {
                // Takes the letters at k, k + 1 and k + 4, modulo 9. These three are always
                // distinct, and as k runs over all nine, each letter takes each of the three
                // places once. k = 0 gives "TPH".
                const char text[] = {letters[k], letters[(k + 1) % letters.size()], letters[(k + 4) % letters.size()]};
                int of = -1, by = -1, held = -1;
                // Parsing must succeed, and the three indices it yields must spell the text back.
                ASSERT_EQ(korva_derivative_code(text, 3, &of, &by, &held), 0);
                EXPECT_EQ(std::string({letters[of], letters[by], letters[held]}), std::string(text, 3));
                double byText = 0.0, byCodes = 1.0;
                const int textOutcome = korva_derivative(korva_input_pair_name(pair), KORVA_NUL_TERMINATED, state.a,
                                                         state.b, text, 3, 7, &byText);
                // The call by codes must return the text call's outcome and its exact bits,
                // refusals included.
                EXPECT_EQ(korva_derivative_of(pair, state.a, state.b, of, by, held, 7, &byCodes), textOutcome);
                EXPECT_TRUE(korva::sameDouble(byCodes, byText))
                    << std::string(text, 3) << " at " << korva_input_pair_name(pair) << "(" << state.a << ", "
                    << state.b << ")";
            }
        }
    }
    double value = 0.0;
    // Each line breaks one argument in turn: unit system 9, the 'of' index 9 past the letters, a
    // 'by' index of -1, and a pair one past the list.
    EXPECT_EQ(korva_derivative_of(KORVA_PAIR_PH, 10, 250, 2, 1, 4, 9, &value), KORVA_UNKNOWN_UNIT_SYSTEM);
    EXPECT_EQ(korva_derivative_of(KORVA_PAIR_PH, 10, 250, 9, 1, 4, 1, &value), KORVA_UNKNOWN_PROPERTY);
    EXPECT_EQ(korva_derivative_of(KORVA_PAIR_PH, 10, 250, 2, -1, 4, 1, &value), KORVA_UNKNOWN_PROPERTY);
    EXPECT_EQ(korva_derivative_of(KORVA_PAIR_COUNT, 10, 250, 2, 1, 4, 1, &value), KORVA_UNKNOWN_INPUT_PAIR);
    // The last refused call left NaN in value.
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(korva_derivative_of(KORVA_PAIR_PH, 10, 250, 2, 1, 4, 1, nullptr), KORVA_NULL_POINTER);
    int of = 7;
    // A padded lowercase text parses, and null 'by' and 'held' pointers are allowed.
    EXPECT_EQ(korva_derivative_code(" dph ", KORVA_NUL_TERMINATED, &of, nullptr, nullptr), 0);
    EXPECT_EQ(of, 2);
    // Refused texts: too short, too long, an unknown letter, and empty. None of them overwrites
    // 'of'.
    for (const char* refused : {"DP", "DPHX", "DQH", ""}) {
        EXPECT_EQ(korva_derivative_code(refused, KORVA_NUL_TERMINATED, &of, nullptr, nullptr), -1) << refused;
    }
    EXPECT_EQ(of, 2) << "left as it was";
    // A null text is refused even when a length is given.
    EXPECT_EQ(korva_derivative_code(nullptr, 3, &of, nullptr, nullptr), -1);
}

// The denser (T, h) state: the engine's denser state's bits, denser than
// korva_state_of's where an isotherm meets the enthalpy twice, the same
// state where it meets it once.
TEST(CInterface, DenserStateIsTheEnginesDenserOne) {
    // Density comes first, so index 0 is the density compared between the two states.
    const int codes[] = {KORVA_PROPERTY_D, KORVA_PROPERTY_P, KORVA_PROPERTY_Mu};
    constexpr size_t n = std::size(codes);
    struct Row {
        double T, h;
        int units;
        bool twoStates;
    };
    // 660 K, 666.2890422 kJ/kg: a dense fluid above Tc whose isotherm meets
    // the enthalpy twice (docs/accuracy.md); 300 K, 400 kJ/kg: once.
    for (const Row& row : {Row{660, 666.2890422, 7, true}, Row{300, 400, 7, false}, Row{300, 400, 9, false}}) {
        SCOPED_TRACE(testing::Message() << "(" << row.T << ", " << row.h << ") in units " << row.units);
        double denser[n], lighter[n];
        int denserOutcomes[n], lighterOutcomes[n], denserPhase = -1, lighterPhase = -1;
        const int outcome = korva_denser_state_of(row.T, row.h, row.units, codes, n, denser, denserOutcomes,
                                                  &denserPhase);
        // The plain (T, h) call, whose state may be the lighter of two.
        korva_state_of(KORVA_PAIR_TH, row.T, row.h, row.units, codes, n, lighter, lighterOutcomes, &lighterPhase);
        korva::PropertyResult engine[n];
        const korva::Property asked[] = {korva::Property::D, korva::Property::P, korva::Property::Mu};
        // The last argument, true, asks the engine for the denser state. Its values and summary
        // are the reference.
        const korva::StateSummary summary =
            korva::propertiesOfState(korva::InputPair::TH, row.T, row.h, row.units, asked, engine, true);
        EXPECT_EQ(outcome, static_cast<int>(summary.outcome));
        for (size_t k = 0; k < n; ++k) {
            EXPECT_TRUE(same({denser[k], denserOutcomes[k]}, {engine[k].value, static_cast<int>(engine[k].outcome)}))
                << "code " << codes[k];
        }
        if (row.twoStates) {
            // Where two states exist, the denser one's density must be more than 1% above the
            // other's.
            EXPECT_GT(denser[0], lighter[0] * 1.01);
        } else {
            // Where only one state exists, both calls must return the same density, outcome and
            // phase.
            EXPECT_TRUE(same({denser[0], denserOutcomes[0]}, {lighter[0], lighterOutcomes[0]}));
            EXPECT_EQ(denserPhase, lighterPhase);
        }
    }
}

// The thread pool a binding runs its own loop on: every element by exactly
// one block, on any thread count, each thread in the caller's rounding mode.
TEST(CInterface, ForEachBlockCarriesTheCallersEnvironment) {
    // The counters are atomic because blocks may run on several threads at once. calls gets one
    // counter per element.
    struct Seen {
        std::vector<std::atomic<int>> calls;
        std::atomic<int> otherRounding{0};
        std::atomic<int> blocks{0};
        explicit Seen(size_t n) : calls(n) {}
    };
    // The callback receives a half-open range [begin, end) and the caller's context pointer.
    const auto work = [](size_t begin, size_t end, void* context) {
        auto& seen = *static_cast<Seen*>(context);
        seen.blocks.fetch_add(1);
        for (size_t i = begin; i < end; ++i) {
            seen.calls[i].fetch_add(1);
        }
        // 1/3 rounds up only in the caller's mode.
        volatile double one = 1.0, three = 3.0;
        // volatile keeps the division at run time. Rounding up, 1/3 rounds above a third, and
        // multiplied by 3 it lands above 1.0. Rounding to nearest, the product rounds to exactly
        // 1.0 and the block is counted as wrong.
        if (std::fegetround() != FE_UPWARD || one / three * three <= 1.0) {
            seen.otherRounding.fetch_add(1);
        }
    };
    // The caller's mode is saved here and restored right after each call, so later tests run
    // unchanged.
    const int mode = std::fegetround();
    // Covers empty, single and uneven element counts. The thread counts include 0 and a negative
    // value.
    for (const size_t n : {size_t{0}, size_t{1}, size_t{31}, size_t{5000}}) {
        for (const int threads : {0, 1, 2, 8, -3}) {
            SCOPED_TRACE(testing::Message() << n << " elements on " << threads << " threads");
            Seen seen(n);
            std::fesetround(FE_UPWARD);
            korva_for_each_block(n, threads, work, &seen);
            std::fesetround(mode);
            // Every element must be visited exactly once: none skipped, none repeated.
            EXPECT_TRUE(std::all_of(seen.calls.begin(), seen.calls.end(), [](const auto& c) { return c.load() == 1; }));
            EXPECT_EQ(seen.otherRounding.load(), 0);
            // No block may run when there are no elements, and at least one must run otherwise.
            EXPECT_EQ(seen.blocks.load() == 0, n == 0);
        }
    }
    // A null callback must be tolerated, and nothing runs.
    korva_for_each_block(10, 2, nullptr, nullptr);  // no work: nothing to run
}

// A state with its phase and reasons answers korva_state's bits and
// outcomes, and beside each property without a number the sentence
// korva_reason gives for that property alone (a solve of its own).
TEST(CInterface, StateReasonsAreEachPropertysOwn) {
    struct Row {
        int pair;
        double a, b;
        int units;
        // The phase code korva_state_reasons must report for the row.
        int phase;
    };
    // One row per phase, then rows that have no state: T of 2000 K, a NaN, unit system 9, and pair
    // -1.
    const Row rows[] = {
        {KORVA_PAIR_TP, 300, 1000, 7, KORVA_PHASE_LIQUID},
        {KORVA_PAIR_TP, 300, 10, 7, KORVA_PHASE_VAPOUR},
        {KORVA_PAIR_TP, 500, 1000, 7, KORVA_PHASE_SUPERCRITICAL},
        {KORVA_PAIR_TX, 25, 0.5, 1, KORVA_PHASE_TWO_PHASE},
        {KORVA_PAIR_PH, 10, 250, 1, KORVA_PHASE_LIQUID},
        {KORVA_PAIR_TP, 2000, 1000, 7, KORVA_PHASE_NONE},
        {KORVA_PAIR_TP, NAN, 100, 7, KORVA_PHASE_NONE},
        {KORVA_PAIR_PH, 10, 250, 9, KORVA_PHASE_NONE},
        {-1, 10, 250, 1, KORVA_PHASE_NONE},
    };
    for (const Row& row : rows) {
        // Pair -1 has no name, and constructing a std::string from a null pointer is undefined, so
        // "QQ" is used instead.
        const std::string pairName = row.pair >= 0 ? korva_input_pair_name(row.pair) : "QQ";
        SCOPED_TRACE(testing::Message() << pairName << "(" << row.a << ", " << row.b << ") in units " << row.units);
        double expected[KORVA_PROPERTY_COUNT], values[KORVA_PROPERTY_COUNT];
        int expectedOutcomes[KORVA_PROPERTY_COUNT], outcomes[KORVA_PROPERTY_COUNT];
        const int stateOutcome =
            korva_state(row.pair, row.a, row.b, row.units, expected, expectedOutcomes, KORVA_PROPERTY_COUNT);
        int phase = -1;
        size_t length = 0;
        // The reasons come back as one NUL-terminated entry per property, back to back. A property
        // with a number gets an empty entry.
        std::vector<char> buffer(16384, 'x');
        // The returned outcome must equal korva_state's for the same inputs.
        EXPECT_EQ(korva_state_reasons(row.pair, row.a, row.b, row.units, values, outcomes, KORVA_PROPERTY_COUNT, &phase,
                                      buffer.data(), buffer.size(), &length),
                  stateOutcome);
        EXPECT_EQ(phase, row.phase);
        ASSERT_LE(length, buffer.size());
        const char* text = buffer.data();
        for (int k = 0; k < KORVA_PROPERTY_COUNT; ++k) {
            EXPECT_TRUE(same({values[k], outcomes[k]}, {expected[k], expectedOutcomes[k]})) << korva_property_name(k);
            const bool hasNumber = outcomes[k] == KORVA_OK || outcomes[k] == KORVA_EXTRAPOLATED;
            std::string alone;
            if (!hasNumber && row.pair >= 0) {
                // The first call only measures the sentence. The second fills it through a buffer
                // one byte longer, so there is room for the NUL.
                alone.resize(korva_reason(korva_property_name(k), KORVA_NUL_TERMINATED, pairName.c_str(),
                                          KORVA_NUL_TERMINATED, row.a, row.b, row.units, nullptr, 0));
                korva_reason(korva_property_name(k), KORVA_NUL_TERMINATED, pairName.c_str(), KORVA_NUL_TERMINATED,
                             row.a, row.b, row.units, alone.data(), alone.size() + 1);
            } else if (!hasNumber) {
                // With an unknown pair, each entry is expected to be the outcome text for that
                // code.
                alone = korva_outcome_text(KORVA_UNKNOWN_INPUT_PAIR);
            }
            EXPECT_EQ(std::string(text), alone) << korva_property_name(k);
            // Steps past the entry and its terminator to reach the next property's entry.
            text += std::strlen(text) + 1;
        }
        // The reported length counts every entry together with its terminator.
        EXPECT_EQ(static_cast<size_t>(text - buffer.data()), length);
        // Too little room: cut and terminated, and the length still says how much is needed.
        char small[40];
        size_t cutLength = 0;
        // With only 40 bytes of room, the text is cut but still NUL-terminated, and the reported
        // length still gives the full size. The outcome array may be null here.
        korva_state_reasons(row.pair, row.a, row.b, row.units, values, nullptr, KORVA_PROPERTY_COUNT, nullptr, small,
                            sizeof small, &cutLength);
        EXPECT_EQ(cutLength, length);
        // The first min(40, length) - 1 bytes must match the full text, with a NUL right after
        // them.
        EXPECT_EQ(std::memcmp(small, buffer.data(), std::min(sizeof small, length) - 1), 0);
        EXPECT_EQ(small[std::min(sizeof small, length) - 1], '\0');
    }
    double values[2];
    // A null values array is refused.
    EXPECT_EQ(korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, nullptr, nullptr, 2, nullptr, nullptr, 0, nullptr),
              KORVA_NULL_POINTER);
    // A buffer size without a buffer is refused.
    EXPECT_EQ(korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values, nullptr, 2, nullptr, nullptr, 8, nullptr),
              KORVA_NULL_POINTER);
    size_t none = 1;
    // No buffer and size 0 is allowed. The length then reports 0, because nothing was written.
    EXPECT_EQ(korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values, nullptr, 2, nullptr, nullptr, 0, &none), KORVA_OK);
    EXPECT_EQ(none, 0U) << "no buffer, no sentence";
}

// A caller's list of properties: the numbers and outcomes korva_state gives
// for the same codes, in the caller's order, repeats and codes past the list
// included, with korva_state_reasons's phase; a saturation row's likewise.
TEST(CInterface, StateAndSaturationOfAListAreTheWholeOnes) {
    struct Row {
        int pair;
        double a, b;
        int units;
    };
    const Row rows[] = {{KORVA_PAIR_TP, 300, 1000, 7}, {KORVA_PAIR_TX, 25, 0.5, 1}, {KORVA_PAIR_PH, 10, 250, 1},
                        {KORVA_PAIR_TD, 500, 300, 7},  {KORVA_PAIR_TP, 2000, 1000, 7}, {KORVA_PAIR_PH, 10, 250, 9},
                        {-1, 10, 250, 1}};
    // A caller's list with an out-of-range code on each side (-1 and one past the end) and H
    // requested twice.
    const int codes[] = {KORVA_PROPERTY_H, KORVA_PROPERTY_T, KORVA_PROPERTY_Mu, -1, KORVA_PROPERTY_H,
                         KORVA_PROPERTY_COUNT, KORVA_PROPERTY_FundamentalDerivative, KORVA_PROPERTY_Sigma};
    // n is the number of codes in the list, 8.
    constexpr size_t n = sizeof codes / sizeof codes[0];
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.pair << "(" << row.a << ", " << row.b << ") in units " << row.units);
        double whole[KORVA_PROPERTY_COUNT], listed[n];
        int wholeOutcomes[KORVA_PROPERTY_COUNT], listedOutcomes[n];
        const int wholeOutcome = korva_state(row.pair, row.a, row.b, row.units, whole, wholeOutcomes, KORVA_PROPERTY_COUNT);
        int wholePhase = -1, phase = -1;
        // Called only to get the phase, with no outcome array and no text.
        korva_state_reasons(row.pair, row.a, row.b, row.units, whole, nullptr, KORVA_PROPERTY_COUNT, &wholePhase,
                            nullptr, 0, nullptr);
        EXPECT_EQ(korva_state_of(row.pair, row.a, row.b, row.units, codes, n, listed, listedOutcomes, &phase),
                  wholeOutcome);
        EXPECT_EQ(phase, wholePhase);
        for (size_t k = 0; k < n; ++k) {
            const bool known = codes[k] >= 0 && codes[k] < KORVA_PROPERTY_COUNT;
            // An out-of-range code gets UNKNOWN_PROPERTY, unless the pair itself is unknown, in
            // which case the pair's refusal is reported for it too.
            const int expectedOutcome =
                !known ? (row.pair < 0 ? KORVA_UNKNOWN_INPUT_PAIR : KORVA_UNKNOWN_PROPERTY) : wholeOutcomes[codes[k]];
            EXPECT_TRUE(same({listed[k], listedOutcomes[k]},
                             {known ? whole[codes[k]] : std::nan(""), expectedOutcome}))
                << "code " << codes[k];
        }
    }
    // Unit system 1 is in °C and bar. 200 °C is 473.15 K, above the critical 441.81 K, and "Q"
    // names no input.
    for (const auto& [along, value, units] : {std::tuple{"T", 25.0, 1}, std::tuple{"p", 18.0, 1},
                                              std::tuple{"T", 200.0, 1}, std::tuple{"Q", 25.0, 1}}) {
        SCOPED_TRACE(testing::Message() << along << " " << value);
        double liquid[KORVA_PROPERTY_COUNT], vapour[KORVA_PROPERTY_COUNT], listedLiquid[n], listedVapour[n];
        int liquidOutcomes[KORVA_PROPERTY_COUNT], listedOutcomes[n];
        const int rowOutcome = korva_saturation(along, KORVA_NUL_TERMINATED, value, units, liquid, vapour,
                                                liquidOutcomes, nullptr, KORVA_PROPERTY_COUNT);
        // The vapour outcome arrays are null in both calls. Only the liquid outcomes are listed.
        EXPECT_EQ(korva_saturation_of(along, KORVA_NUL_TERMINATED, value, units, codes, n, listedLiquid, listedVapour,
                                      listedOutcomes, nullptr),
                  rowOutcome);
        for (size_t k = 0; k < n; ++k) {
            if (codes[k] >= 0 && codes[k] < KORVA_PROPERTY_COUNT) {
                EXPECT_TRUE(same({listedLiquid[k], listedOutcomes[k]}, {liquid[codes[k]], liquidOutcomes[codes[k]]}))
                    << "code " << codes[k];
                // Vapour outcomes were not asked for, so only the vapour values are compared, with
                // 0 in place of the outcomes.
                EXPECT_TRUE(same({listedVapour[k], 0}, {vapour[codes[k]], 0})) << "code " << codes[k];
            } else {
                EXPECT_TRUE(std::isnan(listedLiquid[k]) && std::isnan(listedVapour[k])) << "code " << codes[k];
            }
        }
    }
    double value = 0;
    // Codes of null with a count of 1 are refused. A count of 0 needs no arrays.
    EXPECT_EQ(korva_state_of(KORVA_PAIR_PH, 10, 250, 1, nullptr, 1, &value, nullptr, nullptr), KORVA_NULL_POINTER);
    EXPECT_EQ(korva_state_of(KORVA_PAIR_PH, 10, 250, 1, codes, 0, nullptr, nullptr, nullptr), KORVA_OK);
}

// A count past the list asks only for the same "unknown property" text again
// and again: its length is told, and what fits is written, without the
// library making a text of that length (10^7 entries would be over a GB).
TEST(CInterface, StateReasonsOfALongCountCostNoTextOfThatLength) {
    const size_t extra = 3;
    // Three codes past the list, each of which adds one more "unknown property" entry.
    const size_t count = KORVA_PROPERTY_COUNT + extra;
    std::vector<double> values(count);
    std::vector<char> buffer(16384, 'x');
    size_t shortLength = 0;
    korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values.data(), nullptr, count, nullptr, buffer.data(),
                        buffer.size(), &shortLength);
    const std::string unknown = korva_outcome_text(KORVA_UNKNOWN_PROPERTY);
    // The last entry starts one text and one terminator before the end of the total length.
    const char* last = buffer.data() + shortLength - (unknown.size() + 1);
    EXPECT_EQ(std::string(last), unknown);
    const size_t huge = 10'000'000;
    values.resize(huge);
    // The length grows by one text plus its terminator for each code past the first count. Here
    // that is 10^7 minus count more entries.
    const size_t expected = shortLength + (huge - count) * (unknown.size() + 1);
    // A one-byte buffer has room only for the terminator.
    char one[1] = {'x'};
    size_t length = 0;
    EXPECT_EQ(korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values.data(), nullptr, huge, nullptr, one, sizeof one,
                                  &length),
              KORVA_OK);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(length, expected);
#if !defined(KORVA_ASAN)
    // The same with the address space held to 256 MB more than the process has: a text of the
    // whole length would not fit, and its length would come back as that of an out-of-memory note.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first field of /proc/self/statm is the process's total size in pages. It stays 0 if
        // it cannot be read.
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        // The limit is the current size plus 256 MiB, too small for a text of the full length.
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256L << 20);
        const rlimit limit{room, room};
        size_t bounded = 0;
        // The check counts only when the size was read and the limit actually set.
        const bool limited = pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
        korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values.data(), nullptr, huge, nullptr, one, sizeof one,
                            &bounded);
        // _exit ends the child without running the parent's exit handlers. Code 2 means the limit
        // was not set, and it fails the test like a wrong length does.
        _exit(!limited ? 2 : bounded == expected ? 0 : 1);
    }
    int status = 0;
    // The child's exit status is the whole result. It must exit normally with 0.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
#endif
    // A small buffer is filled with whole and cut entries alike, NUL-terminated.
    std::vector<char> some(shortLength + 10, 'x');
    // The buffer holds the short text plus 10 bytes. That leaves room for the next entry's first 9
    // characters and a NUL.
    korva_state_reasons(KORVA_PAIR_PH, 10, 250, 1, values.data(), nullptr, huge, nullptr, some.data(), some.size(),
                        &length);
    EXPECT_EQ(std::memcmp(some.data(), buffer.data(), shortLength), 0);
    EXPECT_EQ(std::string(some.data() + shortLength), unknown.substr(0, 9));
}

// PropertyOf: both inputs by name, in any case, order and padding, answer
// what the pair's code answers, with its reason.
TEST(CInterface, PropertyByInputsIsThePairsCall) {
    struct Row {
        // Each input is named on its own, with its value beside it. pair is the two-letter text
        // the same inputs make through korva_property_by_name.
        const char *property, *first;
        double a;
        const char* second;
        double b;
        const char* pair;
        int outcome;
    };
    // Rows cover a pair by its two inputs, lowercase and padded inputs in reversed order, a state
    // without a number, an unknown property, both letters in the first name with an empty second,
    // and the same input named twice.
    const Row rows[] = {
        {"Cp", "P", 10, "H", 250, "PH", KORVA_OK},
        {"cp", " h ", 250, "p", 10, "HP", KORVA_OK},
        {"Cp", "T", 25, "X", 0.5, "TX", KORVA_NOT_DEFINED},
        {"H", "T", 2000, "P", 100, "TP", KORVA_OUTSIDE_RANGE},
        {"Foo", "P", 10, "H", 250, "PH", KORVA_UNKNOWN_PROPERTY},
        {"Cp", "PH", 10, "", 250, "", KORVA_UNKNOWN_INPUT_PAIR},
        {"Cp", "P", 10, "P", 250, "PP", KORVA_UNKNOWN_INPUT_PAIR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.property << ", " << row.first << ", " << row.second);
        double byInputs = 0, byPair = 0;
        EXPECT_EQ(korva_property_by_inputs(row.property, KORVA_NUL_TERMINATED, row.first, KORVA_NUL_TERMINATED, row.a,
                                           row.second, KORVA_NUL_TERMINATED, row.b, 1, &byInputs),
                  row.outcome);
        korva_property_by_name(row.property, KORVA_NUL_TERMINATED, row.pair, KORVA_NUL_TERMINATED, row.a, row.b, 1,
                               &byPair);
        // The value must match the pair call's bits, refusals included.
        EXPECT_TRUE(korva::sameDouble(byInputs, byPair));
        char reason[512], pairReason[512];
        korva_reason_by_inputs(row.property, KORVA_NUL_TERMINATED, row.first, KORVA_NUL_TERMINATED, row.a, row.second,
                               KORVA_NUL_TERMINATED, row.b, 1, reason, sizeof reason);
        korva_reason(row.property, KORVA_NUL_TERMINATED, row.pair, KORVA_NUL_TERMINATED, row.a, row.b, 1, pairReason,
                     sizeof pairReason);
        // For an unknown pair, the reason is checked only for its "unknown input pair" wording,
        // not compared with the pair call's.
        if (row.outcome != KORVA_UNKNOWN_INPUT_PAIR) {
            EXPECT_STREQ(reason, pairReason);
        } else {
            EXPECT_NE(std::strstr(reason, "unknown input pair"), nullptr) << reason;
        }
    }
    double value = 0;
    // A null first name is refused, and the value is still written as NaN.
    EXPECT_EQ(korva_property_by_inputs("Cp", 2, nullptr, 0, 10, "H", 1, 250, 1, &value), KORVA_NULL_POINTER);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(korva_property_by_inputs("Cp", 2, "P", 1, 10, "H", 1, 250, 1, nullptr), KORVA_NULL_POINTER);
}

// The lists a host needs besides the properties and pairs: outcomes with
// their names and error values, phases, inputs and their conversion, the
// worksheet functions.
TEST(CInterface, OutcomesPhasesInputsAndWorksheetLists) {
    // An outcome code with its name and its spreadsheet error text. Outcomes that carry a number
    // have an empty error text.
    struct OutcomeRow {
        int code;
        const char *name, *error;
    };
    const OutcomeRow outcomes[] = {
        {KORVA_OK, "ok", ""},
        {KORVA_EXTRAPOLATED, "extrapolated", ""},
        {KORVA_NOT_FINITE, "notFinite", "#VALUE!"},
        {KORVA_OUTSIDE_RANGE, "outsideRange", "#NUM!"},
        {KORVA_NO_SOLUTION, "noSolution", "#NUM!"},
        {KORVA_NOT_DEFINED, "notDefined", "#NUM!"},
        {KORVA_UNKNOWN_PROPERTY, "unknownProperty", "#VALUE!"},
        {KORVA_UNKNOWN_INPUT_PAIR, "unknownInputPair", "#VALUE!"},
        {KORVA_UNKNOWN_UNIT_SYSTEM, "unknownUnitSystem", "#VALUE!"},
    };
    for (const OutcomeRow& row : outcomes) {
        EXPECT_STREQ(korva_outcome_name(row.code), row.name);
        EXPECT_STREQ(korva_outcome_error(row.code), row.error);
    }
    // The phase texts, in the order of their codes.
    const char* phases[] = {"none", "liquid", "vapour", "supercritical", "two-phase"};
    for (int k = 0; k < KORVA_PHASE_COUNT; ++k) {
        EXPECT_STREQ(korva_phase_text(k), phases[k]);
    }
    // The inputs, each pair made of two of them.
    std::string letters;
    // Builds the letters of all inputs, each at its own code.
    for (int k = 0; k < korva_input_count(); ++k) {
        letters += static_cast<char>(korva_input_letter(k));
    }
    EXPECT_EQ(letters, "TPDVHSXU");
    for (int pair = 0; pair < korva_input_pair_count(); ++pair) {
        for (int input = 0; input < 2; ++input) {
            // Looks up the pair name's letter in the input letters. The pair's input help and unit
            // must be that input's own.
            const int k = static_cast<int>(letters.find(korva_input_pair_name(pair)[input]));
            EXPECT_STREQ(korva_input_help(k), korva_input_pair_help(pair, input));
            EXPECT_STREQ(korva_input_unit(k, 0), korva_input_pair_unit(pair, input, 0));
        }
    }
    const auto input = [&](char letter) { return static_cast<int>(letters.find(letter)); };
    EXPECT_STREQ(korva_input_unit(input('T'), 1), "°C");
    // By the units' definitions: 25 °C is 77 °F, 10 bar 1 MPa.
    EXPECT_NEAR(korva_convert_input(input('T'), 25, 1, 0), 77, 1e-12);
    EXPECT_NEAR(korva_convert_input(input('P'), 10, 1, 3), 1, 1e-15);
    // The vapour fraction has no unit, so it passes through unchanged.
    EXPECT_EQ(korva_convert_input(input('X'), 0.25, 0, 3), 0.25);
    EXPECT_EQ(korva_fallback_unit_system(), 7);
    // The worksheet functions in their declarations' order, each argument named.
    const char* names[] = {
#define KORVA_NAME(name, ...) #name,
        KORVA_WORKSHEET_FUNCTIONS(KORVA_NAME, KORVA_NAME)
#undef KORVA_NAME
    };
    // Expanding KORVA_WORKSHEET_FUNCTIONS with KORVA_NAME lists the names in declaration order.
    // The C list must have the same length.
    ASSERT_EQ(korva_worksheet_function_count(), static_cast<int>(std::size(names)));
    for (int k = 0; k < korva_worksheet_function_count(); ++k) {
        EXPECT_STREQ(korva_worksheet_function_name(k), names[k]);
        EXPECT_NE(korva_worksheet_function_help(k), nullptr);
    }
    // Finds the index of HofTP in that list, for the argument checks that follow.
    const int hOfTP = static_cast<int>(std::find_if(std::begin(names), std::end(names),
                                                    [](const char* n) { return std::strcmp(n, "HofTP") == 0; }) -
                                       std::begin(names));
    EXPECT_STREQ(korva_worksheet_argument_name(hOfTP, 0), "T");
    EXPECT_STREQ(korva_worksheet_argument_name(hOfTP, 1), "P");
    EXPECT_STREQ(korva_worksheet_argument_name(hOfTP, 2), "units");
    // HofTP takes three arguments, so index 3 answers NULL.
    EXPECT_EQ(korva_worksheet_argument_name(hOfTP, 3), nullptr);
    EXPECT_STREQ(korva_worksheet_argument_help(hOfTP, 1), "pressure");
    EXPECT_STREQ(korva_worksheet_function_unit(hOfTP, 0), "Btu/lb");
    EXPECT_STREQ(korva_constant_key(korva_constant_code("Tc_K", KORVA_NUL_TERMINATED)), "T_critical");
    EXPECT_NE(korva_worksheet_function_description(hOfTP), nullptr);
    EXPECT_STREQ(korva_worksheet_argument_unit(hOfTP, 0, 1), "°C");
    EXPECT_STREQ(korva_worksheet_argument_unit(hOfTP, 1, 3), "MPa");
    // The units argument has an empty unit, not a NULL one.
    EXPECT_STREQ(korva_worksheet_argument_unit(hOfTP, 2, 1), "") << "the unit code has no unit";
    EXPECT_EQ(korva_worksheet_argument_unit(hOfTP, 3, 1), nullptr);
    // The codes' identifiers, Python's names of them (docs/python.md).
    const char* identifiers[] = {"DEGF_PSIA_BTU", "DEGC_BAR_KJ",     "DEGF_PSIG_BTU",    "K_MPA_KJ",
                                 "DEGC_KPA_KJ",   "DEGC_BAR_KCAL",   "DEGC_KGFCM2_KCAL", "K_KPA_KJ"};
    // One identifier per unit system, in code order.
    ASSERT_EQ(korva_unit_system_count(), static_cast<int>(std::size(identifiers)));
    for (int units = 0; units < korva_unit_system_count(); ++units) {
        EXPECT_STREQ(korva_unit_system_identifier(units), identifiers[units]);
    }
    EXPECT_STREQ(korva_outcome_identifier(KORVA_NO_SOLUTION), "NO_SOLUTION");
    EXPECT_STREQ(korva_outcome_identifier(KORVA_OK), "OK");
    EXPECT_STREQ(korva_function_text(KORVA_TEXT_PROPERTY_FUNCTION_SUFFIX), "Of");
    EXPECT_STREQ(korva_function_text(KORVA_TEXT_GENERAL_FUNCTION_NAME), "PropertyOf");
    EXPECT_STREQ(korva_function_text(KORVA_TEXT_DERIVATIVE_FUNCTION_NAME), "DerivativeOf");
    EXPECT_STREQ(korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_NAME), korva_worksheet_argument_name(hOfTP, 2));
    EXPECT_STREQ(korva_function_text(KORVA_TEXT_UNITS_ARGUMENT_HELP), korva_worksheet_argument_help(hOfTP, 2));
    // Every function-text code below the count has a text.
    for (int text = 0; text < KORVA_TEXT_COUNT; ++text) {
        EXPECT_NE(korva_function_text(text), nullptr) << text;
    }
    // Out-of-range codes: lookups answer NULL, 0 for the letter, or NaN for the conversion.
    // korva_worksheet_argument_name is probed with a valid function and a bad argument index.
    for (const int outside : {-1, 1000, INT_MIN}) {
        EXPECT_EQ(korva_outcome_name(outside), nullptr);
        EXPECT_EQ(korva_outcome_error(outside), nullptr);
        EXPECT_EQ(korva_phase_text(outside), nullptr);
        EXPECT_EQ(korva_input_letter(outside), 0);
        EXPECT_EQ(korva_input_help(outside), nullptr);
        EXPECT_EQ(korva_input_unit(outside, 1), nullptr);
        EXPECT_TRUE(std::isnan(korva_convert_input(outside, 1, 0, 1)));
        EXPECT_EQ(korva_worksheet_function_name(outside), nullptr);
        EXPECT_EQ(korva_worksheet_function_unit(outside, 1), nullptr);
        EXPECT_EQ(korva_worksheet_argument_help(outside, 0), nullptr);
        EXPECT_EQ(korva_worksheet_argument_name(0, outside), nullptr);
        EXPECT_EQ(korva_constant_key(outside), nullptr);
        EXPECT_EQ(korva_unit_system_identifier(outside), nullptr);
        EXPECT_EQ(korva_outcome_identifier(outside), nullptr);
        EXPECT_EQ(korva_function_text(outside), nullptr);
        EXPECT_EQ(korva_worksheet_function_description(outside), nullptr);
    }
}

// An unknown name answers every element as n single calls would; a caller
// built against a longer list gets NaN and an unknown property past ours.
TEST(CInterface, RefusalsReachEveryElement) {
    // The values start at 1, so the NaNs must really be written by the call.
    double a[3] = {10, 10, 10}, b[3] = {250, 250, 250}, values[3] = {1, 1, 1};
    int outcomes[3] = {};
    // The pair is unknown, and every element must still get NaN and KORVA_UNKNOWN_INPUT_PAIR on 2
    // threads.
    korva_property_array_by_name("Cp", KORVA_NUL_TERMINATED, "PQ", KORVA_NUL_TERMINATED, 3, a, b, 1, values, outcomes, 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(std::isnan(values[k]));
        EXPECT_EQ(outcomes[k], KORVA_UNKNOWN_INPUT_PAIR);
    }
    // Two slots more than the list holds, as a caller with a longer list would pass.
    double longer[KORVA_PROPERTY_COUNT + 2];
    int longerOutcomes[KORVA_PROPERTY_COUNT + 2];
    // The call as a whole still answers OK, and the known properties are filled normally.
    EXPECT_EQ(korva_state(KORVA_PAIR_PH, 10, 250, 1, longer, longerOutcomes, KORVA_PROPERTY_COUNT + 2), KORVA_OK);
    EXPECT_EQ(longerOutcomes[KORVA_PROPERTY_Cp], KORVA_OK);
    for (int k = KORVA_PROPERTY_COUNT; k < KORVA_PROPERTY_COUNT + 2; ++k) {
        EXPECT_TRUE(std::isnan(longer[k]));
        EXPECT_EQ(longerOutcomes[k], KORVA_UNKNOWN_PROPERTY);
    }
}

// Every NaN the interface writes is the one quiet NaN, whatever made it: a
// refusal, an input without a state, a property the phase has not, or a NaN
// given (of either sign, with a payload, signalling). Only the worksheet
// functions keep their own NaNs, as their arithmetic leaves them.
TEST(CInterface, EveryNaNIsTheOneQuietNaN) {
    // The one bit pattern every refusal must write.
    constexpr std::uint64_t quietNaN = 0x7ff8000000000000;
    const double negativeNaN = std::bit_cast<double>(std::uint64_t{0xfff8000000000000});
    const double payloadNaN = std::bit_cast<double>(std::uint64_t{0xfff8deadbeef0001});
    const double signallingNaN = std::bit_cast<double>(std::uint64_t{0x7ff0deadbeef0001});
    std::vector<std::string> wrong;
    // Collects every mismatch with its bits, so one failure reports all of them together.
    const auto check = [&](const std::string& call, double value) {
        if (std::bit_cast<std::uint64_t>(value) != quietNaN) {
            char bits[40];
            // %#018llx prints 0x followed by 16 hex digits.
            std::snprintf(bits, sizeof bits, " answers %#018llx",
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
            wrong.push_back(call + bits);
        }
    };
    // (K, MPa, kJ/kg)
    struct Row {
        const char* what;
        int property;
        int pair;
        double a, b;
        int units;
    };
    // Refusals, state-less inputs, properties that two phases do not have, and NaN inputs of four
    // kinds.
    const Row rows[] = {
        {"an unknown property", KORVA_PROPERTY_COUNT, KORVA_PAIR_TP, 300, 1, kelvinMpaKj},
        {"an unknown pair", KORVA_PROPERTY_H, KORVA_PAIR_COUNT, 300, 1, kelvinMpaKj},
        {"an unknown unit system", KORVA_PROPERTY_H, KORVA_PAIR_TP, 300, 1, 99},
        {"a pressure below zero", KORVA_PROPERTY_H, KORVA_PAIR_TP, 300, -1, kelvinMpaKj},
        {"a temperature far past the range", KORVA_PROPERTY_Cp, KORVA_PAIR_TP, 5000, 1, kelvinMpaKj},
        {"an enthalpy no state has", KORVA_PROPERTY_T, KORVA_PAIR_PH, 1, -5000, kelvinMpaKj},
        {"cp in two phases", KORVA_PROPERTY_Cp, KORVA_PAIR_TX, 300, 0.5, kelvinMpaKj},
        {"the speed of sound in two phases", KORVA_PROPERTY_W, KORVA_PAIR_PH, 0.25, 325, kelvinMpaKj},
        {"a quiet NaN input", KORVA_PROPERTY_H, KORVA_PAIR_TP, NAN, 1, kelvinMpaKj},
        {"a negative NaN input", KORVA_PROPERTY_H, KORVA_PAIR_TP, negativeNaN, 1, kelvinMpaKj},
        {"a NaN input with a payload", KORVA_PROPERTY_S, KORVA_PAIR_PH, 1, payloadNaN, kelvinMpaKj},
        {"a signalling NaN input", KORVA_PROPERTY_D, KORVA_PAIR_TD, signallingNaN, 500, kelvinMpaKj},
    };
    for (const Row& row : rows) {
        const std::string at = std::string(" at ") + row.what;
        double value = 0;
        korva_property(row.property, row.pair, row.a, row.b, row.units, &value);
        check("korva_property" + at, value);
        const double a[2] = {row.a, row.a}, b[2] = {row.b, row.b};
        double values[2] = {};
        for (const int threads : {1, 2}) {
            // No outcome array is given. Both elements are checked, on one thread and on two.
            korva_property_array(row.property, row.pair, 2, a, b, row.units, values, nullptr, threads);
            check("korva_property_array" + at, values[0]);
            check("korva_property_array" + at, values[1]);
        }
        // The whole state: the row's property, and every property when the state has none.
        constexpr size_t count = KORVA_PROPERTY_COUNT + 1;
        // One slot past the list, so a row whose property is KORVA_PROPERTY_COUNT still indexes
        // inside the array.
        double state[count], states[2 * count];
        int outcomes[count], phase = 0;
        // Only 8 bytes of room: the text is cut, and the values must not depend on it.
        char text[8];
        size_t length = 0;
        korva_state(row.pair, row.a, row.b, row.units, state, outcomes, count);
        const int asked = row.property;
        // asked may be one past the list, and that slot must hold the quiet NaN too.
        check("korva_state" + at, state[asked]);
        korva_state_reasons(row.pair, row.a, row.b, row.units, state, outcomes, count, &phase, text, sizeof text, &length);
        check("korva_state_reasons" + at, state[asked]);
        // The second state's block starts at count, so its asked slot is at count + asked.
        korva_state_array(row.pair, 2, a, b, row.units, states, nullptr, count, 2);
        check("korva_state_array" + at, states[asked]);
        check("korva_state_array" + at, states[count + asked]);
        // Every NaN in the whole state is checked, not just the requested property.
        for (size_t k = 0; k < count; ++k) {
            if (std::isnan(state[k])) {
                check("korva_state_reasons" + at + " (property " + std::to_string(k) + ")", state[k]);
            }
        }
    }
    // Derivatives without a number: one the mixture has not, an unknown one, NaN inputs.
    struct DerivativeRow {
        const char* pair;
        double a, b;
        const char* code;
    };
    // Derivatives the two-phase mixture lacks, an unknown code, NaN inputs, and a temperature far
    // out of range.
    const DerivativeRow derivatives[] = {{"TX", 300, 0.5, "TDV"},          {"TX", 300, 0.4, "HTP"},
                                         {"PH", 0.25, 325, "DTP"},         {"TP", 300, 1, "QQQ"},
                                         {"TP", negativeNaN, 1, "DPH"},    {"PH", 1, payloadNaN, "DPH"},
                                         {"TD", signallingNaN, 500, "PTD"}, {"TP", 5000, 1, "HTP"}};
    for (const DerivativeRow& row : derivatives) {
        double value = 0;
        korva_derivative(row.pair, KORVA_NUL_TERMINATED, row.a, row.b, row.code, KORVA_NUL_TERMINATED, kelvinMpaKj, &value);
        check(std::string("korva_derivative ") + row.code + " at " + row.pair + " " + std::to_string(row.a), value);
    }
    // A saturation row past the critical point, and of a NaN.
    for (const double T : {500.0, negativeNaN}) {
        // 500 K is above the critical temperature, and the second value is the negative NaN. Both
        // saturation sides must write the quiet NaN.
        double liquid[KORVA_PROPERTY_COUNT], vapour[KORVA_PROPERTY_COUNT];
        korva_saturation("T", KORVA_NUL_TERMINATED, T, kelvinMpaKj, liquid, vapour, nullptr, nullptr, KORVA_PROPERTY_COUNT);
        check("korva_saturation liquid at " + std::to_string(T), liquid[KORVA_PROPERTY_H]);
        check("korva_saturation vapour at " + std::to_string(T), vapour[KORVA_PROPERTY_H]);
    }
    // A NaN input with a payload must convert to the quiet NaN, as must a constant code one past
    // the list.
    check("korva_convert_input of a NaN with a payload", korva_convert_input(0, payloadNaN, 3, 0));
    check("korva_constant_value past the list", korva_constant_value(korva_constant_count()));
    std::string listed;
    for (const std::string& call : wrong) {
        listed += "\n  " + call;
    }
    // Lists every mismatched call on its own line under one failure.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " answers are not the one quiet NaN:" << listed;
}

}  // namespace
