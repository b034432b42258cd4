#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "states/critical_point.h"
#include "tests/check_values.h"
#include "units/unit_systems.h"

using namespace korva;

// DerivativeOf through the property core: its letters, its units in every
// system (against the properties that are derivatives themselves, converted
// by their own units), its numbers against differences of PropertyOf, and its
// error values with their reasons.

namespace {

constexpr UnitSystem kelvinKPa = 7;

double derivative(std::string_view pair, double a, double b, std::string_view code, UnitSystem units) {
    const PropertyResult result = derivativeOf(pair, a, b, code, units);
    EXPECT_TRUE(hasNumber(result.outcome)) << code << " at " << pair << "(" << a << ", " << b << "), units "
                                           << units << ": " << outcomeText(result.outcome);
    return result.value;
}

double property(Property p, std::string_view pair, double a, double b, UnitSystem units) {
    return propertyOf(p, pair, a, b, units).value;
}

void expectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

TEST(DerivativeFunctions, ReadTheirLettersInAnyCase) {
    const auto code = derivativeCoded(" dph ");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->of, StateVariable::rho);
    EXPECT_EQ(code->withRespectTo, StateVariable::p);
    EXPECT_EQ(code->heldConstant, StateVariable::h);
    EXPECT_EQ(derivativeName(*code), "(dD/dP) at constant H");
    for (const char* bad : {"", "DP", "DPHX", "DQH", "D H", "1PH"}) {
        EXPECT_FALSE(derivativeCoded(bad)) << "'" << bad << "'";
    }
}

// Each derivative that is a property already, in each system's units: the
// property's own conversion (temperature differences per pressure unit,
// per degree, heat capacity) is the independent check of scale(a)/scale(b),
// the gauge and Celsius systems' offsets included.
TEST(DerivativeFunctions, AnswerInTheCallersUnits) {
    for (UnitSystem units = 0; units < unitSystemCount; ++units) {
        // A liquid and a vapour, given in each system's own units by its T and p.
        for (const auto& [T_K, p_kPa] : {std::pair{300.0, 2000.0}, std::pair{400.0, 500.0}}) {
            const double t = answerInUnits(Quantity::Temperature, T_K, units);
            const double p = answerInUnits(Quantity::Pressure, p_kPa, units);
            const std::string at = "units " + std::to_string(units) + ", T " + std::to_string(T_K) + " K";
            const double v = property(Property::V, "TP", t, p, units);
            expectRelative(derivative("TP", t, p, "TPH", units), property(Property::JT, "TP", t, p, units), 1e-12,
                           "(dT/dP)_H = JT, " + at);
            expectRelative(derivative("TP", t, p, "HTP", units), property(Property::Cp, "TP", t, p, units), 1e-12,
                           "(dH/dT)_P = Cp, " + at);
            expectRelative(derivative("PT", p, t, "UTV", units), property(Property::Cv, "TP", t, p, units), 1e-12,
                           "(dU/dT)_V = Cv, " + at);
            expectRelative(-derivative("TP", t, p, "VPT", units) / v, property(Property::Kappa, "TP", t, p, units),
                           1e-12, "-(dV/dP)_T / V = Kappa, " + at);
            expectRelative(derivative("TP", t, p, "VTP", units) / v, property(Property::Beta, "TP", t, p, units),
                           1e-12, "(dV/dT)_P / V = Beta, " + at);
        }
    }
}

// (dD/dP)_H and (dD/dH)_P of a finite-volume model, against central
// differences of DensityOf (Richardson-extrapolated steps of 1e-4 and 2e-4),
// in a liquid, a vapour and a mixture, in two systems.
TEST(DerivativeFunctions, AgreeWithDifferencesOfTheProperties) {
    const auto central = [](auto f, double at) {
        const auto difference = [&f, at](double step) { return (f(at + step) - f(at - step)) / (2.0 * step); };
        const double step = 1e-4 * std::fabs(at);
        return (4.0 * difference(step) - difference(2.0 * step)) / 3.0;
    };
    struct Row {
        UnitSystem units;
        double p, h;
    };
    const Row rows[] = {{kelvinKPa, 1000.0, 250.0}, {kelvinKPa, 100.0, 450.0}, {kelvinKPa, 500.0, 330.0},
                        {kelvinKPa, 30000.0, 300.0}, {1, 10.0, 250.0}};
    for (const Row& row : rows) {
        const UnitSystem units = row.units;
        const std::string at = "p " + std::to_string(row.p) + ", h " + std::to_string(row.h) + ", units " +
                               std::to_string(units);
        const double dDdP = central([&](double p) { return property(Property::D, "PH", p, row.h, units); }, row.p);
        const double dDdH = central([&](double h) { return property(Property::D, "PH", row.p, h, units); }, row.h);
        expectRelative(derivative("PH", row.p, row.h, "DPH", units), dDdP, 1e-7, "(dD/dP)_H, " + at);
        expectRelative(derivative("HP", row.h, row.p, "dhp", units), dDdH, 1e-7, "(dD/dH)_P, " + at);
    }
}

TEST(DerivativeFunctions, AnswerAnErrorWithItsReasonWhereNoDerivativeExists) {
    struct Row {
        const char* what;
        const char* pair;
        double a, b;
        const char* code;
        Outcome outcome;
        const char* reasonHas;
    };
    const Row rows[] = {
        {"unknown letter", "TP", 300.0, 1000.0, "DQH", Outcome::unknownProperty, "unknown derivative 'DQH'"},
        {"unknown pair", "QP", 300.0, 1000.0, "DPH", Outcome::unknownInputPair, "unknown input 'Q'"},
        {"no pair", "TT", 300.0, 1000.0, "DPH", Outcome::unknownInputPair, "unknown input pair 'TT'"},
        {"holds what it varies", "TP", 300.0, 1000.0, "HPP", Outcome::notDefined,
         "(dH/dP) at constant P varies what it holds constant: choose"},
        {"the same letter thrice", "TX", 300.0, 0.5, "DDD", Outcome::notDefined, "varies what it holds constant: choose"},
        {"D at constant V", "TP", 300.0, 1000.0, "HDV", Outcome::notDefined, "D and V fix each other"},
        // In two phases D's slopes are V's through a rounded quotient: no residue may pass as a number.
        {"D at constant V in two phases", "TX", 201.0, 0.5, "TDV", Outcome::notDefined, "D and V fix each other"},
        {"D at constant V from (p, h)", "PH", 500.0, 320.0, "TDV", Outcome::notDefined, "D and V fix each other"},
        {"X by V at constant D on the line", "TX", 300.0, 1.0, "XVD", Outcome::notDefined, "D and V fix each other"},
        // The equation's critical temperature as a double lies 1.4e-14 K below its own: two-phase, x = 0.5.
        {"a mixture at the critical point", "TD", EquationCriticalPoint::T_K, EquationCriticalPoint::rho_kgPerM3, "DPH",
         Outcome::notDefined, "of the critical temperature"},
        {"a mixture 1e-9 K below it", "TX", EquationCriticalPoint::T_K - 1e-9, 0.5, "DPH", Outcome::notDefined,
         "of the critical temperature"},
        {"cp one ulp above it", "TD", std::nextafter(EquationCriticalPoint::T_K, 500.0),
         EquationCriticalPoint::rho_kgPerM3, "HTP", Outcome::notDefined, "critical point"},
        {"cp of a mixture", "TX", 300.0, 0.5, "HTP", Outcome::notDefined, "two-phase region"},
        {"x of a liquid", "TP", 300.0, 5000.0, "XHP", Outcome::notDefined, "saturation line"},
        {"no state", "TP", 100.0, 1000.0, "DPH", Outcome::outsideRange, "below"},
    };
    for (const Row& row : rows) {
        const PropertyResult result = derivativeOf(row.pair, row.a, row.b, row.code, kelvinKPa);
        EXPECT_TRUE(std::isnan(result.value)) << row.what;
        EXPECT_EQ(result.outcome, row.outcome) << row.what;
        const std::string reason = reasonOfDerivativeCall(row.pair, row.a, row.b, row.code, kelvinKPa);
        EXPECT_NE(reason.find(row.reasonHas), std::string::npos) << row.what << ": " << reason;
    }
    EXPECT_EQ(reasonOfDerivativeCall("PH", 1000.0, 250.0, "DPH", kelvinKPa), "ok");
}

// A derivative that holds its denominator's variable exactly is 0, not a
// residue of the mixture's slopes.
TEST(DerivativeFunctions, AnswerExactZerosWhereTheVariableIsHeld) {
    for (const char* code : {"DSV", "VHD", "DXV", "VTD"}) {
        for (const double x : {0.1, 0.5, 0.9}) {
            const PropertyResult result = derivativeOf("TX", 350.0, x, code, kelvinKPa);
            EXPECT_EQ(result.outcome, Outcome::ok) << code << " at x " << x;
            EXPECT_EQ(result.value, 0.0) << code << " at x " << x;
        }
    }
}

// Where the state has cp, (dh/dT) at constant p has it too, and where the
// critical point leaves cp without a number, the derivative is not answered
// either: one ulp above the equation's critical temperature and beyond.
TEST(DerivativeFunctions, AgreeWithThePropertiesAtTheCriticalPoint) {
    double T = EquationCriticalPoint::T_K;
    const double resolved =
        derivativeOf("TD", T + 1e-6, EquationCriticalPoint::rho_kgPerM3, "DPH", kelvinKPa).value;
    for (int step = 0; step < 40; ++step) {
        T = std::nextafter(T, 500.0);
        const double rho = EquationCriticalPoint::rho_kgPerM3;
        const PropertyResult cp = propertyOf(Property::Cp, "TD", T, rho, kelvinKPa);
        const PropertyResult derivative = derivativeOf("TD", T, rho, "HTP", kelvinKPa);
        EXPECT_EQ(std::isnan(cp.value), std::isnan(derivative.value)) << show(T) << " K: " << cp.value << ", "
                                                                      << derivative.value;
        if (!std::isnan(derivative.value)) {
            EXPECT_GT(derivative.value, 0.0) << show(T) << " K";
        }
        // The supercritical state's own (d rho/d p) at constant h stays finite and continuous
        // down to Tc: as at 1 uK above it, where (dp/drho)_T is well resolved.
        EXPECT_NEAR(derivativeOf("TD", T, rho, "DPH", kelvinKPa).value, resolved, 1e-6 * resolved) << show(T) << " K";
    }
}

}  // namespace
