#include "properties/property_functions.h"
#include "properties/whole_state.h"

#include <array>
#include <bit>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/same_double.h"


using namespace korva;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double molarMass = 316.0444;  // g/mol, so J/(mol K) / molarMass = kJ/(kg K)
constexpr UnitSystem kelvinKPa = 7;

double valueOf(Property property, std::string_view code, double a, double b, UnitSystem units = kelvinKPa) {
    const PropertyResult result = propertyOf(property, code, a, b, units);
    EXPECT_TRUE(hasNumber(result.outcome))
        << infoOf(property).name << "Of(" << code << ", " << a << ", " << b << ", " << units
        << "): " << outcomeText(result.outcome);
    return result.value;
}

void expectRelative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_LE(std::abs(actual - expected), tolerance * std::abs(expected))
        << what << ": " << std::setprecision(17) << actual << " against " << expected;
}

}  // namespace

// The published check values of the equation of state, each to the digits it
// is printed with, asked through the property functions in kg units.
TEST(PropertyFunctions, PublishedCheckValues) {
    struct Row {
        double T, rhoMolar, pMPa, cv, cp, w;  // K, mol/dm3, MPa, J/(mol K), J/(mol K), m/s
    };
    const Row rows[] = {
        {250, 5.6, 11.459869, 277.136, 341.656, 716.250},   {400, 4.0, 2.9272365, 308.183, 386.271, 245.654},
        {442, 1.92, 1.8757729, 351.688, 45430.0, 37.0299},  {250, 0.001, 0.0020718017, 254.272, 262.742, 82.1676},
        {450, 4.6, 42.305705, 319.294, 365.304, 512.603},
    };
    for (const Row& row : rows) {
        const double rho = row.rhoMolar * molarMass;
        const std::string at = "T " + std::to_string(row.T) + " K, " + std::to_string(row.rhoMolar) + " mol/dm3";
        // Code 3 answers pressures in MPa.
        expectRelative(valueOf(Property::P, "TD", row.T, rho, 3), row.pMPa, 5e-8, at + ", p");
        expectRelative(valueOf(Property::Cv, "TD", row.T, rho), row.cv / molarMass, 2e-6, at + ", cv");
        expectRelative(valueOf(Property::Cp, "TD", row.T, rho), row.cp / molarMass, 2e-6, at + ", cp");
        expectRelative(valueOf(Property::W, "TD", row.T, rho), row.w, 2e-6, at + ", w");
    }
}

// The published transport check values at (T, rho), and the surface
// tension's values from its formula.
TEST(PropertyFunctions, TransportCheckValues) {
    struct Row {
        Property property;
        double T, rho, expected, tolerance;
    };
    const Row rows[] = {
        {Property::Mu, 300, 1701.48, 1059.7e-6, 0.05e-6},   {Property::Mu, 350, 1595.99, 587.87e-6, 0.005e-6},
        {Property::Lambda, 300, 1673.3, 0.065209, 0.5e-6},  {Property::Lambda, 445, 685, 0.036507, 0.5e-6},
        {Property::Lambda, 300, 5.5, 0.011813, 0.5e-6},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(valueOf(row.property, "TD", row.T, row.rho), row.expected, row.tolerance)
            << infoOf(row.property).name << " at " << row.T << " K, " << row.rho << " kg/m3";
    }
    // Sigma belongs to the saturation line: at x = 0, 0.5 and 1 alike.
    for (const double x : {0.0, 0.5, 1.0}) {
        EXPECT_NEAR(valueOf(Property::Sigma, "TX", 300, x), 10.48e-3, 0.005e-3) << "x " << x;
        EXPECT_NEAR(valueOf(Property::Sigma, "TX", 350, x), 6.071e-3, 0.0005e-3) << "x " << x;
    }
}

namespace {

// A value in K, kPa, m3/kg, kJ/kg, kJ/(kg K), kg/m3, m/s, Pa s, m2/s,
// W/(m K), N/m, K/kPa, 1/kPa, 1/K, kPa/(kg/m3)^2, kPa/K^2 to unit system `units`, from the
// definitions of the units and the worksheet functions' constants, written
// out here apart from the code under test.
double independently(Quantity quantity, double x, UnitSystem units) {
    const bool btu = units == 0 || units == 2;
    const bool kcal = units == 5 || units == 6;
    const bool fahrenheit = btu;
    const double kPaPerUnit[] = {100.0 / 14.50377377, 100.0, 100.0 / 14.50377377, 1000.0, 1.0, 100.0, 98.0665, 1.0};
    const double kPa = kPaPerUnit[units];
    const double ft = 0.3048, lb = 0.45359237, hour = 3600.0, gravity = 9.80665;
    const double btuJ = 1055.05585262, kcalJ = 4186.8;
    switch (quantity) {
        case Quantity::Temperature:
            return fahrenheit ? x * 1.8 - 459.67 : (units == 3 || units == 7) ? x : x - 273.15;
        case Quantity::Pressure: return units == 2 ? x / kPa - 14.696 : x / kPa;
        case Quantity::SpecificVolumeOfMolarDensity: return btu ? x * 16.01846353 : x;
        case Quantity::Enthalpy: return btu ? x / 2.326 : kcal ? x / 4.1868 : x;
        case Quantity::Entropy: return (btu || kcal) ? x / 4.1868 : x;
        case Quantity::Density: return btu ? x * ft * ft * ft / lb : x;
        case Quantity::SpeedOfSound: return btu ? x / ft : x;
        case Quantity::Viscosity: return btu ? x * ft * hour / lb : kcal ? x * hour : x;
        case Quantity::Diffusivity: return btu ? x * hour / (ft * ft) : kcal ? x * hour : x;
        case Quantity::Conductivity:
            return btu ? x * hour * ft / (btuJ * 1.8) : kcal ? x * hour / kcalJ : x;
        case Quantity::SurfaceTension: return btu ? x * ft / (lb * gravity) : x;
        case Quantity::JouleThomson: return x * kPa * (fahrenheit ? 1.8 : 1.0);
        case Quantity::PerPressure: return x * kPa;
        case Quantity::PerTemperature: return fahrenheit ? x / 1.8 : x;
        case Quantity::PressurePerDensitySquared: {
            const double kgm3PerDensityUnit = btu ? lb / (ft * ft * ft) : 1.0;
            return x * kgm3PerDensityUnit * kgm3PerDensityUnit / kPa;
        }
        case Quantity::PressurePerTemperatureSquared: return fahrenheit ? x / (1.8 * 1.8 * kPa) : x / kPa;
        case Quantity::CompressibilityFactor:
        case Quantity::Fraction: break;
    }
    return x;
}

}  // namespace

// Every pair reaches the same state: the inputs of each pair are read off a
// (T, rho) state, and every property from that pair, in either code order,
// must agree with the (T, rho) state's. This is what wires each pair's
// arguments to the right engine routine and the right conversion.
TEST(PropertyFunctions, EveryPairReachesTheSameState) {
    struct Point {
        double T, rho;
    };
    // Compressed liquid, liquid near the critical temperature, dilute vapour, supercritical.
    const Point points[] = {{250, 1769.85}, {400, 1264.18}, {250, 0.316}, {450, 1453.8}};
    for (const Point& point : points) {
        for (const UnitSystem units : {0, 1, 3, 5, 6}) {
            const double T0 = independently(Quantity::Temperature, point.T, units);
            const double D0 = independently(Quantity::Density, point.rho, units);
            const auto in = [&](Property p) { return valueOf(p, "TD", T0, D0, units); };
            const double T = in(Property::T), P = in(Property::P), D = in(Property::D), V = in(Property::V),
                         H = in(Property::H), S = in(Property::S), U = in(Property::U);
            struct Inputs {
                const char* code;
                double a, b;
            };
            // (T, h) answers the less dense of its states: a liquid's own
            // only where its enthalpy falls with pressure, as a vapour's does.
            const bool lessDense = point.rho < 10.0;
            const Inputs pairs[] = {{"TP", T, P}, {"pt", P, T}, {"TV", T, V}, {"Dt", D, T}, {"PH", P, H},
                                    {"hp", H, P}, {"PS", P, S}, {"SH", S, H}, {"st", S, T}, {"PD", P, D},
                                    {"ud", U, D}, {"DH", D, H}, {"DS", D, S}, {"TH", T, lessDense ? H : NAN}};
            for (const Inputs& pair : pairs) {
                if (std::isnan(pair.b)) {
                    continue;
                }
                for (const PropertyInfo& info : propertyList) {
                    if (info.property == Property::X || info.property == Property::Sigma) {
                        continue;  // single-phase states have neither
                    }
                    const PropertyResult result = propertyOf(info.property, pair.code, pair.a, pair.b, units);
                    const double expected = in(info.property);
                    ASSERT_TRUE(hasNumber(result.outcome)) << pair.code << " " << info.name;
                    // The engine's own round trips hold about 1e-12; an (h, s)
                    // pair in a liquid is ill-conditioned in p, hence its bound.
                    const double tolerance = pair.code[0] == 'S' ? 1e-6 : 1e-9;
                    EXPECT_NEAR(result.value, expected, tolerance * std::abs(expected) + 1e-300)
                        << info.name << "Of(\"" << pair.code << "\") at " << point.T << " K, " << point.rho
                        << " kg/m3, units " << units;
                }
            }
        }
    }
}


// Every property in every unit system against the same state in K and kPa,
// converted by the definitions. Temperatures and pressures carry an offset,
// so theirs is an absolute bound on the scale of the number.
TEST(PropertyFunctions, AnswersInEveryUnitSystem) {
    struct Inputs {
        const char* code;
        double a, b;  // K, kPa or x
    };
    const Inputs states[] = {{"TP", 300.0, 1000.0}, {"TP", 600.0, 3000.0}, {"TX", 350.0, 0.25}, {"TX", 400.0, 1.0}};
    for (const Inputs& state : states) {
        for (UnitSystem units = 0; units < unitSystemCount; ++units) {
            const UnitSystem asCode = units;
            for (const PropertyInfo& info : propertyList) {
                const PropertyResult base = propertyOf(info.property, state.code, state.a, state.b, kelvinKPa);
                // The inputs in the caller's units, converted the same independent way.
                const double a = independently(Quantity::Temperature, state.a, asCode);
                const double b = state.code[1] == 'P' ? independently(Quantity::Pressure, state.b, asCode) : state.b;
                const PropertyResult answer = propertyOf(info.property, state.code, a, b, units);
                ASSERT_EQ(answer.outcome, base.outcome) << info.name << " units " << units;
                if (!hasNumber(base.outcome)) {
                    continue;
                }
                const double expected = independently(info.quantity, base.value, asCode);
                const bool offset = info.quantity == Quantity::Temperature || info.quantity == Quantity::Pressure;
                const double scale = offset ? std::abs(expected) + 500.0 : std::abs(expected);
                EXPECT_NEAR(answer.value, expected, 1e-11 * scale)
                    << info.name << "Of(\"" << state.code << "\", " << state.a << ", " << state.b << ") in units "
                    << units << ": " << unitSymbolOf(info.quantity, units);
            }
        }
    }
}

// Codes and names are read case-insensitively, in either order, with the
// typist's spaces around them, and nothing else.
TEST(PropertyFunctions, CodesAndNames) {
    struct CodeRow {
        std::string code;
        bool known;
        InputPair pair;
        bool reversed;
    };
    const CodeRow codes[] = {
        {"TP", true, InputPair::TP, false}, {"pt", true, InputPair::TP, true}, {" Ph ", true, InputPair::PH, false},
        {"hP", true, InputPair::PH, true},  {"xt", true, InputPair::TX, true}, {"HS", true, InputPair::HS, false},
        {"TD", true, InputPair::TD, false}, {"vt", true, InputPair::TV, true}, {"", false, {}, false},
        {"DH", true, InputPair::DH, false}, {"ud", true, InputPair::DU, true}, {"hT", true, InputPair::TH, true},
        {"T", false, {}, false},            {"TT", false, {}, false},          {"TPX", false, {}, false},
        {"T P", false, {}, false},          {"QH", false, {}, false},          {"DX", false, {}, false},
        {"\xc3\x9f", false, {}, false},     {std::string("T\0", 2), false, {}, false},
    };
    for (const CodeRow& row : codes) {
        const std::optional<InputPairCode> code = inputPairCoded(row.code);
        ASSERT_EQ(code.has_value(), row.known) << "\"" << row.code << "\"";
        if (code) {
            EXPECT_EQ(code->pair, row.pair) << row.code;
            EXPECT_EQ(code->reversed, row.reversed) << row.code;
        }
    }
    struct NameRow {
        const char* name;
        bool known;
        Property property;
    };
    const NameRow names[] = {{"cp", true, Property::Cp},    {"CP", true, Property::Cp},
                             {" Lambda", true, Property::Lambda}, {"jt", true, Property::JT},
                             {"sigma", true, Property::Sigma}, {"Rho", false, {}},
                             {"", false, {}},                {"CpOf", false, {}}};
    for (const NameRow& row : names) {
        const std::optional<Property> property = propertyNamed(row.name);
        ASSERT_EQ(property.has_value(), row.known) << "\"" << row.name << "\"";
        if (property) {
            EXPECT_EQ(*property, row.property) << row.name;
        }
    }
}

// The texts a user reads when choosing or mistyping inputs name every pair
// and every input of the list (the inputs' help is written out by hand).
TEST(PropertyFunctions, TextsNameEveryPairAndInput) {
    const std::string pairHelp = KORVA_PAIR_ARGUMENT_HELP;
    const std::string inputHelp = KORVA_FIRST_INPUT_ARGUMENT_HELP;
    const std::string unknownPair = outcomeText(Outcome::unknownInputPair);
    const auto names = [](const std::string& text, const std::string& code) {
        // As a word of its own: "PD" in "TP, PD," not in "TPD".
        for (std::size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1)) {
            const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + code.size();
            if (startsWord && (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end])))) {
                return true;
            }
        }
        return false;
    };
    for (const InputPairInfo& pair : inputPairList) {
        EXPECT_TRUE(names(pairHelp, pair.code)) << pair.code << " missing from: " << pairHelp;
        EXPECT_TRUE(names(unknownPair, pair.code)) << pair.code << " missing from: " << unknownPair;
    }
    for (const InputInfo& input : inputList) {
        const std::string letter(1, input.letter);
        EXPECT_TRUE(names(inputHelp, letter)) << letter << " missing from: " << inputHelp;
    }
}

// What each kind of input answers: a number only where the state exists and
// has the property.
TEST(PropertyFunctions, Outcomes) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        Property property;
        const char* code;
        double a, b;
        Outcome outcome;
    };
    const Row rows[] = {
        {Property::H, "TP", 300, 1000, Outcome::ok},
        {Property::H, "TP", 700, 1000, Outcome::extrapolated},
        {Property::Mu, "TP", 700, 1000, Outcome::extrapolated},
        {Property::H, "TP", notANumber, 1000, Outcome::notFinite},
        {Property::H, "PH", 1000, inf, Outcome::notFinite},
        {Property::H, "TP", 1500, 1000, Outcome::outsideRange},
        {Property::H, "TP", 300, 60000, Outcome::outsideRange},
        {Property::H, "TX", 300, 1.5, Outcome::outsideRange},
        {Property::Cp, "TX", 300, 0.5, Outcome::notDefined},
        {Property::Mu, "PX", 500, 0.5, Outcome::notDefined},
        {Property::X, "TP", 300, 1000, Outcome::notDefined},
        {Property::Sigma, "TP", 300, 1000, Outcome::notDefined},
        {Property::X, "TX", 300, 0.25, Outcome::ok},
        {Property::Cp, "TX", 300, 1.0, Outcome::ok},
        {Property::H, "QP", 300, 1000, Outcome::unknownInputPair},
    };
    for (const Row& row : rows) {
        const PropertyResult result = propertyOf(row.property, row.code, row.a, row.b, kelvinKPa);
        EXPECT_EQ(result.outcome, row.outcome)
            << infoOf(row.property).name << "Of(\"" << row.code << "\", " << row.a << ", " << row.b
            << "): " << outcomeText(result.outcome);
        EXPECT_EQ(hasNumber(result.outcome), !std::isnan(result.value)) << infoOf(row.property).name;
    }
    EXPECT_EQ(propertyByName("Rho", "T", 300, "P", 1000, 7).outcome, Outcome::unknownProperty);
    EXPECT_EQ(propertyByName("H", "T", 300, "T", 1000, 7).outcome, Outcome::unknownInputPair);
    EXPECT_EQ(propertyByName("H", "TP", 300, "", 1000, 7).outcome, Outcome::unknownInputPair);
}

// A unit code that is not one of the eight is refused by every entry point,
// before the inputs are read: read as SI, 10 bar would be 10 kPa and give
// another state. (The worksheet functions read such a code as 7, as they always have.)
TEST(PropertyFunctions, RefusesAUnitCodeOutsideTheEight) {
    for (const UnitSystem units : {-1, 8, 9, std::numeric_limits<UnitSystem>::min(),
                                   std::numeric_limits<UnitSystem>::max()}) {
        SCOPED_TRACE(testing::Message() << "units " << units);
        const PropertyResult results[] = {
            propertyOf(Property::Cp, InputPair::PH, 10, 250, units),
            propertyOf(Property::Cp, "hp", 250, 10, units),
            propertyByName("Cp", "P", 10, "H", 250, units),
            propertyOfState(solveState(InputPair::PH, 10, 250, units, false), Property::Cp, units),
        };
        for (const PropertyResult& result : results) {
            EXPECT_EQ(result.outcome, Outcome::unknownUnitSystem);
            EXPECT_TRUE(std::isnan(result.value));
        }
    }
    // Names are read first, as before: an unknown name says so whatever the code.
    EXPECT_EQ(propertyByName("Rho", "P", 10, "H", 250, 9).outcome, Outcome::unknownProperty);
    EXPECT_EQ(propertyOf(Property::Cp, "QP", 10, 250, 9).outcome, Outcome::unknownInputPair);
}

// The whole state from one solve answers each property's bits and outcome
// as its own function does, in either order of the code; its own outcome is
// the temperature's, and a code or unit system it cannot read is refused
// for every property.
namespace {

// Every property of the list from one call, by the pair's text code in the
// code's order ("hp": h first); an unknown code refuses every property.
struct WholeState {
    StateSummary summary;
    std::array<PropertyResult, propertyList.size()> properties;
};

WholeState wholeStateOf(std::string_view pairCode, double a, double b, Units units) {
    WholeState whole{};
    const std::optional<InputPairCode> code = inputPairCoded(pairCode);
    if (!code) {
        whole.properties.fill({std::numeric_limits<double>::quiet_NaN(), Outcome::unknownInputPair,
                               Cause::unknownInputPair});
        whole.summary = {Outcome::unknownInputPair, Cause::unknownInputPair, Phase::none};
        return whole;
    }
    whole.summary = code->reversed
                        ? propertiesOfState(code->pair, b, a, units, everyProperty, whole.properties.data())
                        : propertiesOfState(code->pair, a, b, units, everyProperty, whole.properties.data());
    return whole;
}

}  // namespace

TEST(PropertyFunctions, WholeStateIsEachPropertyFunction) {
    struct Row {
        const char* code;
        double a, b;
        UnitSystem units;
        Outcome own;
    };
    const Row rows[] = {
        {"PH", 10, 250, 1, Outcome::ok},          // compressed liquid
        {"hp", 380, 10, 1, Outcome::ok},          // a mixture, the code reversed
        {"TX", 300, 1.0, 7, Outcome::ok},         // saturated vapour: every property
        {"TP", 700, 1000, 7, Outcome::extrapolated},
        {"TP", 1500, 1000, 7, Outcome::outsideRange},
        {"QP", 300, 1000, 7, Outcome::unknownInputPair},
        {"PH", 10, 250, 9, Outcome::unknownUnitSystem},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " " << row.a << ", " << row.b << ", " << row.units);
        const WholeState whole = wholeStateOf(row.code, row.a, row.b, row.units);
        EXPECT_EQ(whole.summary.outcome, row.own);
        for (const PropertyInfo& info : propertyList) {
            const PropertyResult alone = propertyOf(info.property, row.code, row.a, row.b, row.units);
            const PropertyResult& inWhole = whole.properties[static_cast<std::size_t>(info.property)];
            EXPECT_EQ(inWhole.outcome, alone.outcome) << info.name;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(inWhole.value), std::bit_cast<std::uint64_t>(alone.value))
                << info.name;
        }
    }
}

// T, p, rho, v and h from (T, p) and (p, h) alone come from a lean state
// (only the sums they need, and from (p, h) no evaluation at the steps' own
// T and rho where the isotherm is clearly stable): the whole state's bits and
// outcome all the same, over liquid, vapour and supercritical states, next to
// the saturation line, around the critical point and beyond the range.
TEST(PropertyFunctions, OnePropertyIsTheWholeStatesOwn) {
    const Property lean[] = {Property::T, Property::P, Property::D, Property::V, Property::H};
    std::vector<std::array<double, 2>> tp;
    for (const double T : {170.0, 230.0, 300.0, 380.0, 430.0, 442.0, 445.0, 448.0, 460.0, 700.0, 990.0, 1500.0}) {
        for (const double p : {1e-3, 0.5, 20.0, 400.0, 1800.0, 2200.0, 2400.0, 5000.0, 49000.0}) {
            tp.push_back({T, p});
        }
        const double vapourPressure = propertyOf(Property::P, InputPair::TX, T, 0.0, kelvinKPa).value;
        if (std::isfinite(vapourPressure)) {
            for (const double factor : {1.0 - 1e-5, 1.0 + 1e-5, 0.5, 3.0}) {
                tp.push_back({T, vapourPressure * factor});
            }
        }
    }
    int checked = 0;
    for (const auto& [T, p] : tp) {
        const WholeState fromTP = wholeStateOf("TP", T, p, kelvinKPa);
        const double h = fromTP.properties[static_cast<std::size_t>(Property::H)].value;
        const WholeState fromPH = wholeStateOf("PH", p, h, kelvinKPa);
        for (const Property property : lean) {
            const std::size_t k = static_cast<std::size_t>(property);
            const PropertyResult aloneTP = propertyOf(property, InputPair::TP, T, p, kelvinKPa);
            EXPECT_EQ(aloneTP.outcome, fromTP.properties[k].outcome) << infoOf(property).name << " at T " << T << ", p " << p;
            EXPECT_TRUE(sameDouble(aloneTP.value, fromTP.properties[k].value))
                << infoOf(property).name << "Of(TP, " << std::setprecision(17) << T << ", " << p << "): "
                << aloneTP.value << " against the whole state's " << fromTP.properties[k].value;
            const PropertyResult alonePH = propertyOf(property, InputPair::PH, p, h, kelvinKPa);
            EXPECT_EQ(alonePH.outcome, fromPH.properties[k].outcome) << infoOf(property).name << " at p " << p << ", h " << h;
            EXPECT_TRUE(sameDouble(alonePH.value, fromPH.properties[k].value))
                << infoOf(property).name << "Of(PH, " << std::setprecision(17) << p << ", " << h << "): "
                << alonePH.value << " against the whole state's " << fromPH.properties[k].value;
            checked += hasNumber(aloneTP.outcome) && hasNumber(alonePH.outcome);
        }
    }
    // Most rows are states of the range; the others check the refusals.
    EXPECT_GT(checked, 400);
}

// The function that takes names answers the very bits of the per-property
// function, whichever order the names come in.
TEST(PropertyFunctions, ByNameIsThePerPropertyFunction) {
    for (const PropertyInfo& info : propertyList) {
        const PropertyResult direct = propertyOf(info.property, InputPair::PH, 1000.0, 250.0, 1);
        const PropertyResult named = propertyByName(info.name, "h", 250.0, "P", 1000.0, 1);
        EXPECT_EQ(named.outcome, direct.outcome) << info.name;
        if (hasNumber(direct.outcome)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(named.value), std::bit_cast<std::uint64_t>(direct.value))
                << info.name;
        }
    }
}

// A host may leave another rounding mode set: the answers are still those of
// rounding to nearest, to the bit, and the host has its own mode back after
// the call.
TEST(PropertyFunctions, SameBitsInEveryRoundingMode) {
    struct Call {
        Property property;
        const char* pair;
        double a, b;
    };
    const Call calls[] = {
        {Property::H, "TP", 300.0, 1000.0},      {Property::D, "PH", 1500.0, 350.0},
        {Property::T, "PS", 2000.0, 1.6},        {Property::Mu, "TP", 350.0, 500.0},
        {Property::Lambda, "TD", 442.0, 600.0},  {Property::Sigma, "TX", 300.0, 0.0},
        {Property::Cp, "HS", 400.0, 1.7},        {Property::P, "TX", 430.0, 0.5},
    };
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (const Call& call : calls) {
        const PropertyResult nearest = propertyOf(call.property, call.pair, call.a, call.b, kelvinKPa);
        ASSERT_TRUE(hasNumber(nearest.outcome)) << infoOf(call.property).name << "Of " << call.pair;
        for (const int mode : modes) {
            ASSERT_EQ(std::fesetround(mode), 0);
            const PropertyResult result = propertyOf(call.property, call.pair, call.a, call.b, kelvinKPa);
            const int after = std::fegetround();
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result.value), std::bit_cast<std::uint64_t>(nearest.value))
                << infoOf(call.property).name << "Of(" << call.pair << ", " << call.a << ", " << call.b
                << ") in rounding mode " << mode << ": " << std::setprecision(17) << result.value
                << " against " << nearest.value << " to nearest";
            EXPECT_EQ(after, mode);
        }
    }
}
