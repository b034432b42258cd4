/*
 * Checks the sentences that explain why a property call failed. The first test runs each row
 * through propertyOf, to check the outcome and cause it reports, and through reasonOfCall, to
 * check that the reason quotes the input or limit in the caller's units. The second test checks
 * that the sentences do not change under each non-default floating-point rounding mode, and that
 * the caller's mode is handed back unchanged. The remaining tests cover a limit shifted into gauge
 * pressure and the sentences for unknown property names, input letters, input pairs and
 * unit-system codes.
 */
#include "properties/outcome_reasons.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "properties/property_functions.h"
#include "states/critical_point.h"

using namespace korva;

namespace {

// Fed as the first input of a row, this must be reported as firstNotFinite rather than as a range
// violation.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Fed as the second input of a row, this must be reported as secondNotFinite.
constexpr double infinity = std::numeric_limits<double>::infinity();

// One call and what it must produce; the first test reads every field, while the rounding test
// reads only the inputs.
struct ReasonRow {
    const char* output;
    const char* pair;
    double a;
    double b;
    // The unit-system code that reasonOfCall uses to print values and limits; it is passed on
    // unchanged and printed in failure messages.
    UnitSystem units;
    Outcome outcome;
    Cause cause;
    // What the sentence must say: the input or limit at fault, in the
    // caller's units (the limits from the fluid's published constants: Tc
    // 441.81 K, Pc 1869 kPa, the range 165-1000 K and 1e-20 kPa to 50 MPa).
    const char* says;
};

// Passes when part occurs anywhere in text, so a reason may say more than the expected fragment.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(OutcomeReasons, EachCauseIsNamedInTheCallersUnits) {
    // The rows cover each Cause in turn, and the last row is a valid state, whose reason must
    // contain "ok".
    const ReasonRow rows[] = {
        {"X", "PX", 18.7, 0.5, 1, Outcome::outsideRange, Cause::pressureNotBelowCritical,
         "the pressure 18.7 bar lies at or above the critical pressure 18.69 bar: no saturation there"},
        {"H", "TX", 450, 0.5, 7, Outcome::outsideRange, Cause::temperatureNotBelowCritical,
         "the temperature 450 K lies at or above the critical temperature 441.81 K"},
        {"H", "PX", 1e-5, 0.5, 7, Outcome::outsideRange, Cause::pressureBelowTriplePoint,
         "the pressure 1e-05 kPa lies below the vapour pressure at 165 K, 0.000231453 kPa"},
        {"H", "TP", 100, 1000, 7, Outcome::outsideRange, Cause::temperatureBelowRange,
         "the temperature 100 K lies below 165 K, the lowest temperature of the range"},
        {"H", "TP", -120, 10, 1, Outcome::outsideRange, Cause::temperatureBelowRange,
         "the temperature -120 °C lies below -108.15 °C"},
        {"H", "PT", 1000, 1500, 7, Outcome::outsideRange, Cause::temperatureAboveRange,
         "the temperature 1500 K lies above 1000 K, the highest temperature"},
        {"H", "TP", 300, 0, 7, Outcome::outsideRange, Cause::pressureBelowRange,
         "the pressure 0 kPa lies below 1e-20 kPa, the lowest pressure of the range"},
        {"H", "TP", 30, 600, 1, Outcome::outsideRange, Cause::pressureAboveRange,
         "the pressure 600 bar lies above 500 bar, the highest pressure"},
        {"H", "TX", 300, 1.5, 7, Outcome::outsideRange, Cause::fractionOutside,
         "the vapour mass fraction 1.5 lies outside 0 to 1"},
        {"H", "TD", 300, -1, 7, Outcome::outsideRange, Cause::densityNotPositive, "the density -1 kg/m³ is not above zero"},
        {"H", "VT", 0, 300, 7, Outcome::outsideRange, Cause::densityNotPositive,
         "the specific volume 0 m³/kg is not above zero"},
        {"H", "TD", 200, 2500, 7, Outcome::outsideRange, Cause::statePressureAboveRange,
         "at the temperature 200 K and the density 2500 kg/m³ the pressure would lie above 50000 kPa"},
        {"H", "TD", 300, 1e-25, 7, Outcome::outsideRange, Cause::statePressureBelowRange,
         "the pressure would lie below 1e-20 kPa, the lowest pressure of the range"},
        {"H", "HS", 5000, 1.5, 7, Outcome::outsideRange, Cause::stateOutsideRange,
         "no state within the range (165-1000 K and 1e-20 kPa to 50 MPa) has the specific enthalpy 5000 kJ/kg "
         "and the specific entropy 1.5 kJ/(kg·K)"},
        {"T", "PH", 1000, 5000, 7, Outcome::outsideRange, Cause::stateHotterThanRange,
         "at the pressure 1000 kPa, the specific enthalpy 5000 kJ/kg lies above that of every state of the "
         "range: the state would be hotter than 1000 K"},
        {"T", "SP", -2, 1000, 7, Outcome::outsideRange, Cause::stateColderThanRange,
         "the specific entropy -2 kJ/(kg·K) lies below that of every state of the range: the state would be "
         "colder than 165 K"},
        {"H", "HS", 300, -5, 7, Outcome::noSolution, Cause::entropyBelowEveryState,
         "no state of the fluid has the specific entropy -5 kJ/(kg·K)"},
        {"H", "TP", notANumber, 1000, 7, Outcome::notFinite, Cause::firstNotFinite,
         "the temperature is not a finite number"},
        {"H", "PH", 1000, infinity, 7, Outcome::notFinite, Cause::secondNotFinite,
         "the specific enthalpy is not a finite number"},
        {"Cp", "TX", 300, 0.5, 7, Outcome::notDefined, Cause::twoPhaseMixture,
         "Cp (isobaric heat capacity) is not defined for a two-phase mixture (x = 0.5): at constant pressure a "
         "mixture takes heat without warming (it evaporates), so its heat capacity is infinite"},
        {"Kappa", "TX", 300, 0.25, 7, Outcome::notDefined, Cause::twoPhaseMixture, "compressibility is infinite"},
        {"Mu", "PX", 500, 0.5, 7, Outcome::notDefined, Cause::twoPhaseMixture,
         "transport properties belong to one phase; ask at x = 0 or x = 1"},
        {"X", "TP", 300, 1000, 7, Outcome::notDefined, Cause::notOnSaturation,
         "X (vapour mass fraction) is defined on the saturation line and in the two-phase region only; the "
         "temperature 300 K and the pressure 1000 kPa give a liquid state"},
        {"Sigma", "TP", 480, 1000, 7, Outcome::notDefined, Cause::notOnSaturation, "give a supercritical state"},
        // One ulp above the equation's critical temperature its (dp/drho)_T is a rounding residue.
        {"Cp", "TD", std::nextafter(EquationCriticalPoint::T_K, 500.0), EquationCriticalPoint::rho_kgPerM3, 7,
         Outcome::notDefined, Cause::criticalPoint, "at the critical point (dp/drho) at constant T vanishes"},
        {"H", "TP", 300, 1000, 7, Outcome::ok, Cause::none, "ok"},
    };
    // Both the classification and the sentence are checked for each row, so the two functions must
    // agree on the cause for identical inputs.
    for (const ReasonRow& row : rows) {
        // Builds a readable call for failure messages only; std::to_string prints six decimals, so
        // 18.7 shows as 18.700000.
        const std::string call = std::string(row.output) + "Of(\"" + row.pair + "\", " + std::to_string(row.a) +
                                 ", " + std::to_string(row.b) + ", " + std::to_string(row.units) + ")";
        // propertyNamed's result is dereferenced without a check, so every output in the table
        // must be a name it knows.
        const PropertyResult result = propertyOf(*propertyNamed(row.output), row.pair, row.a, row.b, row.units);
        EXPECT_EQ(result.outcome, row.outcome) << call;
        EXPECT_EQ(result.cause, row.cause) << call;
        // Takes the property by name and the pair by its letters, the way a caller would, with the
        // same numbers as the propertyOf call.
        const std::string reason = reasonOfCall(row.output, row.pair, row.a, row.b, row.units);
        // The failure message includes the full reason, so a wording mismatch can be read
        // directly.
        EXPECT_TRUE(contains(reason, row.says)) << call << " said: " << reason;
    }
}

// The sentences are the same whatever rounding the caller left set, as the
// numbers are: -108.15 °C does not become -108.149, nor 77.4 77.40000001.
TEST(OutcomeReasons, DoNotDependOnTheCallersRounding) {
    // The expected fragments are empty because each reason is compared with itself under
    // round-to-nearest, not with fixed text.
    const ReasonRow rows[] = {
        {"H", "TP", -120, 10, 1, Outcome::outsideRange, Cause::temperatureBelowRange, ""},
        {"H", "TP", -300, 10, 0, Outcome::outsideRange, Cause::temperatureBelowRange, ""},
        {"T", "PH", 1, 77.4, 1, Outcome::outsideRange, Cause::none, ""},
        {"X", "PX", 18.7, 0.5, 2, Outcome::outsideRange, Cause::pressureNotBelowCritical, ""},
        {"Cp", "TX", 25.3, 0.3, 4, Outcome::notDefined, Cause::twoPhaseMixture, ""},
    };
    for (const ReasonRow& row : rows) {
        const std::string nearest = reasonOfCall(row.output, row.pair, row.a, row.b, row.units);
        // Tries the three directed modes; any printing or conversion that depends on the mode
        // would shift a digit, for example giving -108.149 in place of -108.15.
        for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            std::fesetround(mode);
            const std::string other = reasonOfCall(row.output, row.pair, row.a, row.b, row.units);
            // The derivative reason shares the same input and unit handling, so it is checked
            // under the same mode.
            const std::string derivative = reasonOfDerivativeCall(row.pair, row.a, row.b, "HTP", row.units);
            // Read before restoring the mode, so the check shows whether the reason functions left
            // the caller's mode in place.
            const int left = std::fegetround();
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(left, mode) << "the caller's rounding given back";
            EXPECT_EQ(other, nearest) << "rounding mode " << mode;
            EXPECT_EQ(derivative, reasonOfDerivativeCall(row.pair, row.a, row.b, "HTP", row.units))
                << "rounding mode " << mode;
        }
    }
    // Confirms that the loop leaves round-to-nearest for the tests that follow.
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// A limit in a unit system with an offset: 1869 kPa is 18.69 bar times
// 14.50377377 psi per bar less 14.696 psi of atmosphere, 256.3795 psig.
TEST(OutcomeReasons, LimitsInGaugePressure) {
    // 18.69 bar × 14.50377377 = 271.0755 psi, less 14.696 gives 256.3795 psig, printed as 256.38;
    // 260 psig lies above it, so this should fail as pressureNotBelowCritical.
    const std::string reason = reasonOfCall("H", "PX", 260, 0.5, 2);
    EXPECT_TRUE(contains(reason, "the pressure 260 psig lies at or above the critical pressure 256.38 psig"))
        << reason;
}

// rfind(prefix, 0) == 0 holds only when the reason starts with that prefix, so each check fixes
// the opening of the sentence and leaves the explanation after the colon free.
TEST(OutcomeReasons, NamesAndCodesTheCallerGot) {
    EXPECT_EQ(reasonOfCall("Rho", "TP", 300, 1000, 7).rfind("unknown property name 'Rho': ", 0), 0u);
    // When one letter of a pair is not an input, that letter is named rather than the whole pair.
    EXPECT_EQ(reasonOfCall("H", "QP", 300, 1000, 7).rfind("unknown input 'Q': ", 0), 0u);
    EXPECT_EQ(reasonOfCall("H", "PPH", 300, 1000, 7).rfind("unknown input pair 'PPH': ", 0), 0u);
    // An out-of-range unit code is reported before the inputs are looked at, even for a call that
    // is otherwise valid.
    EXPECT_EQ(reasonOfCall("Cp", "PH", 10, 250, 9).rfind("unknown unit system 9: ", 0), 0u);
    // reasonOfNamedCall takes each input as a name-value pair; two names that are each valid still
    // fail as a pair, and are quoted joined as 'TT'.
    EXPECT_EQ(reasonOfNamedCall("H", "T", 300, "T", 1000, 7).rfind("unknown input pair 'TT': ", 0), 0u);
    // A letter that is no input is named as such, not hidden in a pair's code, by name and by code alike.
    EXPECT_EQ(reasonOfNamedCall("Mu", "T", 25, " q ", 10, 1).rfind("unknown input 'q': an input is one of the letters T "
                                                                 "(temperature), P (pressure)",
                                                                 0),
              0u);
    // The by-name and by-code entries must give the same sentence, letter for letter, for the same
    // bad input.
    EXPECT_EQ(reasonOfNamedCall("Mu", "T", 25, "Q", 10, 1), reasonOfCall("Mu", "TQ", 25, 10, 1));
    // The first argument of reasonOfDerivativeCall is the input pair, so 'Z' is reported from
    // there before the derivative code is read.
    EXPECT_EQ(reasonOfDerivativeCall("ZZ", 25, 10, "DPH", 1).rfind("unknown input 'Z': ", 0), 0u);
    // Names of more letters make no pair: the pair's sentence, with what was given.
    EXPECT_EQ(reasonOfNamedCall("Mu", "PH", 25, "H", 10, 1).rfind("unknown input pair 'PHH': ", 0), 0u);
    // By name, in either order, with the typist's spaces: the same sentence.
    EXPECT_EQ(reasonOfNamedCall("x", " P", 18.7, "X ", 0.5, 1), reasonOfCall("X", "PX", 18.7, 0.5, 1));
    EXPECT_EQ(reasonOfNamedCall("x", "X", 0.5, "P", 18.7, 1), reasonOfCall("X", "PX", 18.7, 0.5, 1));
}
