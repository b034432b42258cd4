#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "worksheet/unit_systems.h"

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
        {"unknown pair", "QP", 300.0, 1000.0, "DPH", Outcome::unknownInputPair, "unknown input pair"},
        {"holds what it varies", "TP", 300.0, 1000.0, "HPP", Outcome::notDefined, "varies what it holds"},
        {"D at constant V", "TP", 300.0, 1000.0, "HDV", Outcome::notDefined, "varies what it holds"},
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

}  // namespace
