/*
 * Turns a failed property or derivative call into a sentence that names its cause, with the
 * caller's numbers and units. causeOfState maps the solver's status to a Cause, testing each input
 * by itself before testing the pair together, and causeOfUndefined does the same for a property
 * that a solved state lacks. causeText and derivativeReason write the sentence for a Cause. The
 * reasonOf entry points parse the names and solve the state, falling back to the outcome's general
 * sentence when a cause has none. Each entry point holds round-to-nearest while it converts and
 * prints.
 */
#include "properties/outcome_reasons.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "fluid/constants.h"
#include "properties/property_functions.h"
#include "states/range.h"
#include "worksheet/nearest_rounding.h"
#include "states/two_phase_derivatives.h"

namespace korva {

namespace {

// One input of a pair: its letter and the value the caller gave, in the engine's order.
struct Input {
    char letter;
    double value;
};

bool isCaloric(char letter) { return letter == 'H' || letter == 'S'; }

// Reads h for 'H' and s for any other letter, so it is meant only for a caloric letter.
double caloricOf(char letter, const State& s) { return letter == 'H' ? s.h : s.s; }

// The input with this letter, if the pair has one.
std::optional<Input> inputLettered(const Input (&inputs)[2], char letter) {
    for (const Input& input : inputs) {
        if (input.letter == letter) {
            return input;
        }
    }
    return std::nullopt;
}

// An input by itself outside what the engine takes.
Cause causeOfInput(const Input& input) {
    // Only T, P, X, D and V have limits of their own here; any other letter gives none, and its
    // range is judged together with the other input in causeOfCombination.
    const double x = input.value;
    switch (input.letter) {
        case 'T':
            if (x < EngineRange::Tmin_K) {
                return Cause::temperatureBelowRange;
            }
            if (x > EngineRange::Tmax_K) {
                return Cause::temperatureAboveRange;
            }
            break;
        case 'P':
            if (x < EngineRange::pmin_kPa) {
                return Cause::pressureBelowRange;
            }
            if (x > EngineRange::pmax_kPa) {
                return Cause::pressureAboveRange;
            }
            break;
        case 'X':
            // Written negated so that a NaN fraction fails too: 1.2 and NaN both give
            // fractionOutside.
            if (!(x >= 0.0 && x <= 1.0)) {
                return Cause::fractionOutside;
            }
            break;
        case 'D':
        case 'V':
            // A volume so small that its density overflows is no state either.
            if (!(x > 0.0) || !std::isfinite(1.0 / x)) {
                return Cause::densityNotPositive;
            }
            break;
        default: break;
    }
    return Cause::none;
}

// Inputs each inside, whose state is not.
Cause causeOfCombination(const Input (&inputs)[2]) {
    // The checks run in order and the first that matches wins; when none does, the state is only
    // said to lie outside the range.
    const std::optional<Input> T = inputLettered(inputs, 'T');
    const std::optional<Input> p = inputLettered(inputs, 'P');
    // A vapour fraction asks for saturation, which needs T and p below critical and p at least the
    // triple-point pressure.
    if (inputLettered(inputs, 'X')) {
        if (T && T->value >= FluidConstants::Tc) {
            return Cause::temperatureNotBelowCritical;
        }
        if (p && p->value >= FluidConstants::Pc) {
            return Cause::pressureNotBelowCritical;
        }
        if (p && p->value < FluidConstants::Ptp) {
            return Cause::pressureBelowTriplePoint;
        }
    }
    const std::optional<Input> rho = inputLettered(inputs, 'D');
    const std::optional<Input> v = inputLettered(inputs, 'V');
    if (T && (rho || v)) {
        // A V input becomes a density as 1/v, and the pressure is read from the single-phase
        // equation at that T and density.
        const double p = singlePhaseOfTD(T->value, rho ? rho->value : 1.0 / v->value).p;
        if (p > EngineRange::pmax_kPa) {
            return Cause::statePressureAboveRange;
        }
        // Negated so that a NaN pressure also counts as below the range.
        if (!(p >= EngineRange::pmin_kPa)) {
            return Cause::statePressureBelowRange;
        }
    }
    // This is the input beside P: the second when the first is P, else the first. When neither is
    // P, p is empty and the test below is skipped.
    const Input& other = inputs[0].letter == 'P' ? inputs[1] : inputs[0];
    if (p && isCaloric(other.letter)) {
        // Along an isobar h and s rise with T: the range's two ends bound them.
        if (other.value < caloricOf(other.letter, stateOfTP(EngineRange::Tmin_K, p->value))) {
            return Cause::stateColderThanRange;
        }
        if (other.value > caloricOf(other.letter, stateOfTP(EngineRange::Tmax_K, p->value))) {
            return Cause::stateHotterThanRange;
        }
    }
    const std::optional<Input> s = inputLettered(inputs, 'S');
    // Only the H-S pair reaches this test.
    if (s && inputLettered(inputs, 'H')) {
        // The least entropy of the range is the coldest state at the highest
        // pressure ((ds/dT)_p > 0, (ds/dp)_T < 0): nothing at all lies below it.
        if (s->value < stateOfTP(EngineRange::Tmin_K, EngineRange::pmax_kPa).s) {
            return Cause::entropyBelowEveryState;
        }
    }
    return Cause::stateOutsideRange;
}

// Prints x in %g form with the given number of significant digits, so number(0.5, 6) is "0.5".
std::string number(double x, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    return text;
}

// A value with its unit, as the caller would write it.
std::string valueIn(Quantity quantity, double x, Units units, int digits = 10) {
    const char* symbol = unitSymbolOf(quantity, units);
    // An empty symbol adds nothing, not even the space.
    return number(x, digits) + (*symbol != '\0' ? std::string(" ") + symbol : std::string());
}

// A limit held in the engine's units, said in the caller's.
std::string limitIn(Quantity quantity, double internal, Units units) {
    // Limits are converted from the engine's units and printed to 6 significant digits, against 10
    // for the caller's own inputs.
    return valueIn(quantity, answerInUnits(quantity, internal, units), units, 6);
}

// The input's name as a sentence uses it: its help without a parenthesis.
std::string nameOf(const InputInfo& input) {
    const std::string help = input.help;
    // Keeps the text up to " (". With no parenthesis, find gives npos and the whole help is kept,
    // so "pressure (absolute)" would read "pressure".
    return help.substr(0, help.find(" ("));
}

std::string inputText(const InputInfo& input, double value, Units units) {
    return "the " + nameOf(input) + " " + valueIn(input.quantity, value, units);
}

const char* rangeText = "165-1000 K and 1e-20 kPa to 50 MPa";

// Why a mixture has no value of a one-phase property.
const char* mixtureReason(Property property) {
    // Transport properties share one sentence and are tested before the switch.
    if (needsTransport(property)) {
        return "transport properties belong to one phase; ask at x = 0 or x = 1 for the saturated "
               "liquid or vapour";
    }
    switch (property) {
        case Property::Cp:
            return "at constant pressure a mixture takes heat without warming (it evaporates), so its "
                   "heat capacity is infinite";
        case Property::Kappa:
            return "at constant temperature a mixture is compressed without a rise in pressure (it "
                   "condenses), so its compressibility is infinite";
        case Property::Beta:
            return "at constant pressure a mixture expands without warming (it evaporates), so its "
                   "expansivity is infinite";
        default:
            return "it is a property of one phase, given for a single phase or a saturated phase "
                   "(x = 0 or 1) only";
    }
}

std::string propertyName(Property property) {
    const PropertyInfo& info = infoOf(property);
    return std::string(info.name) + " (" + info.help + ")";
}

// Gives an empty string for the causes with no sentence of their own; the callers in this file
// then fall back to the outcome's general sentence.
std::string causeText(Cause cause, const SolvedState& solved, Property property, InputPair pair, double a,
                      double b, Units units) {
    const InputPairInfo& info = infoOf(pair);
    const InputInfo* inputs[2] = {&info.first, &info.second};
    const double values[2] = {a, b};
    // The input a cause names: the first of the pair with that letter.
    const auto named = [&](char letter) {
        // Picks the first input when its letter matches, otherwise the second, so it assumes the
        // letter belongs to the pair.
        const int k = inputs[0]->letter == letter ? 0 : 1;
        return inputText(*inputs[k], values[k], units);
    };
    const std::string both = inputText(*inputs[0], a, units) + " and " + inputText(*inputs[1], b, units);
    // This is the caloric input of a pair with P: the first letter when it is H or S and the
    // second is P, else the second. "HP" gives 'H' and "PS" gives 'S'.
    const char caloric = isCaloric(inputs[0]->letter) && inputs[1]->letter == 'P' ? inputs[0]->letter
                                                                                  : inputs[1]->letter;
    switch (cause) {
        case Cause::firstNotFinite:
        case Cause::secondNotFinite: {
            const InputInfo& input = *inputs[cause == Cause::firstNotFinite ? 0 : 1];
            return "the " + nameOf(input) + " is not a finite number (NaN or infinite): give it a number";
        }
        case Cause::temperatureBelowRange:
            return named('T') + " lies below " + limitIn(Quantity::Temperature, EngineRange::Tmin_K, units) +
                   ", the lowest temperature of the range (" + rangeText + ")";
        case Cause::temperatureAboveRange:
            return named('T') + " lies above " + limitIn(Quantity::Temperature, EngineRange::Tmax_K, units) +
                   ", the highest temperature of the range (" + rangeText + ")";
        case Cause::pressureBelowRange:
            return named('P') + " lies below " + limitIn(Quantity::Pressure, EngineRange::pmin_kPa, units) +
                   ", the lowest pressure of the range (" + rangeText + "); an absolute pressure is above zero";
        case Cause::pressureAboveRange:
            return named('P') + " lies above " + limitIn(Quantity::Pressure, EngineRange::pmax_kPa, units) +
                   ", the highest pressure of the range (" + rangeText + ")";
        case Cause::fractionOutside: return named('X') + " lies outside 0 to 1 (0 saturated liquid, 1 saturated vapour)";
        case Cause::densityNotPositive:
            // Names the D input when the pair has one, else the V input.
            return (inputs[0]->letter == 'D' || inputs[1]->letter == 'D' ? named('D') : named('V')) +
                   " is not above zero (or so small that its inverse overflows)";
        case Cause::temperatureNotBelowCritical:
            return named('T') + " lies at or above the critical temperature " +
                   limitIn(Quantity::Temperature, FluidConstants::Tc, units) + ": no saturation there";
        case Cause::pressureNotBelowCritical:
            return named('P') + " lies at or above the critical pressure " +
                   limitIn(Quantity::Pressure, FluidConstants::Pc, units) + ": no saturation there";
        case Cause::pressureBelowTriplePoint:
            return named('P') + " lies below the vapour pressure at 165 K, " +
                   limitIn(Quantity::Pressure, FluidConstants::Ptp, units) + ": no saturation within the range";
        case Cause::statePressureAboveRange:
        case Cause::statePressureBelowRange:
            // Both state-pressure causes share one sentence, switching only the side and the
            // limit.
            return "at " + both + " the pressure would lie " +
                   (cause == Cause::statePressureAboveRange
                        ? "above " + limitIn(Quantity::Pressure, EngineRange::pmax_kPa, units) + ", the highest"
                        : "below " + limitIn(Quantity::Pressure, EngineRange::pmin_kPa, units) + ", the lowest") +
                   " pressure of the range";
        case Cause::stateColderThanRange:
        case Cause::stateHotterThanRange: {
            const bool colder = cause == Cause::stateColderThanRange;
            return "at " + named('P') + ", " + named(caloric) + " lies " + (colder ? "below" : "above") +
                   " that of every state of the range: the state would be " + (colder ? "colder" : "hotter") +
                   " than " + limitIn(Quantity::Temperature, colder ? EngineRange::Tmin_K : EngineRange::Tmax_K, units);
        }
        case Cause::stateOutsideRange: return "no state within the range (" + std::string(rangeText) + ") has " + both;
        case Cause::entropyBelowEveryState:
            return "no state of the fluid has " + named('S') + ": it lies below the least entropy of the range, " +
                   limitIn(Quantity::Entropy, stateOfTP(EngineRange::Tmin_K, EngineRange::pmax_kPa).s, units) +
                   " (at " + limitIn(Quantity::Temperature, EngineRange::Tmin_K, units) + " and " +
                   limitIn(Quantity::Pressure, EngineRange::pmax_kPa, units) + ")";
        case Cause::noStableState: return "no stable state of the equation has " + both;
        case Cause::twoPhaseMixture:
            return propertyName(property) + " is not defined for a two-phase mixture (x = " +
                   number(solved.state.x, 6) + "): " + mixtureReason(property);
        case Cause::notOnSaturation:
            return propertyName(property) + " is defined on the saturation line and in the two-phase region only; " +
                   both + " give a " + phaseText(solved.state.phase) + " state";
        case Cause::criticalPoint:
            return propertyName(property) + " has no finite value at " + both +
                   ": at the critical point (dp/drho) at constant T vanishes and it diverges";
        // Puts the unit code before the colon of the outcome's sentence: code 9 gives "unknown
        // unit system 9: the unit code must be ...".
        case Cause::unknownUnitSystem: {
            const std::string text = outcomeText(Outcome::unknownUnitSystem);
            const std::size_t colon = text.find(':');
            char code[16];
            std::snprintf(code, sizeof code, " %d", static_cast<int>(units.code));
            return text.substr(0, colon) + code + text.substr(colon);
        }
        case Cause::none:
        case Cause::unknownProperty:
        case Cause::unknownInputPair:
        case Cause::unknownDerivative:
        // These causes have no sentence here and leave the empty string for the caller's fallback.
        case Cause::derivativeNotDefined: break;
    }
    return {};
}

// Why a state that exists has no finite value of a derivative.
std::string derivativeReason(const DerivativeCode& code, const SolvedState& solved, InputPair pair, double a,
                             double b, Units units) {
    using V = StateVariable;
    // The checks go from what the code alone rules out to what the state rules out, and the first
    // that applies gives the sentence.
    const InputPairInfo& info = infoOf(pair);
    const std::string both = inputText(info.first, a, units) + " and " + inputText(info.second, b, units);
    const std::string name = derivativeName(code);
    if (code.withRespectTo == code.heldConstant) {
        return name + " varies what it holds constant: choose another variable to hold";
    }
    if (fixEachOther(code.withRespectTo, code.heldConstant)) {
        return name + " varies what it holds constant, as D and V fix each other (D = 1/V): choose another "
                      "variable to hold";
    }
    // X counts whether it is the derivative's variable, the one varied or the one held.
    const bool withFraction = code.of == V::x || code.withRespectTo == V::x || code.heldConstant == V::x;
    const State& state = solved.state;
    // Negated so that a NaN fraction also reads as off the saturation line.
    if (withFraction && !(state.x >= 0.0 && state.x <= 1.0)) {
        return name + " needs the vapour mass fraction X, defined on the saturation line and in the two-phase "
                      "region only; " + both + " give a " + phaseText(state.phase) + " state";
    }
    // The near-critical test applies to a two-phase state, or to any state with a valid X when X
    // is involved.
    const bool mixtureOrLine = state.phase == Phase::twoPhase || (withFraction && state.x >= 0.0 && state.x <= 1.0);
    if (mixtureOrLine && lineUnresolvedAt(state.T)) {
        // The limit is held in kelvin and printed in microkelvin to 3 significant digits.
        return name + " has no reliable value at " + both + ", within " +
               number(lineUnresolvedBelowCritical_K * 1e6, 3) +
               " µK of the critical temperature: there the saturated phases' (dp/drho) at constant T vanish "
               "and the slopes along the saturation line are lost in rounding";
    }
    if (state.phase == Phase::twoPhase) {
        return name + " has no finite value in the two-phase region (x = " + number(state.x, 6) +
               "): there temperature and pressure change together, so a derivative that holds one and varies "
               "the other is infinite; hold or vary D, V, H, S, U or X instead";
    }
    // What is left is a state outside the two-phase region whose derivative is not finite.
    return name + " has no finite value at " + both +
           ": next to the critical point (dp/drho) at constant T vanishes and the derivatives through it diverge";
}

// The outcome's sentence with the name the caller gave put in: "unknown
// input pair 'QP': use two of ...".
std::string withGiven(Outcome outcome, std::string_view given) {
    const std::string text = outcomeText(outcome);
    const std::size_t colon = text.find(':');
    // With no colon, substr(0, npos) keeps the whole sentence, and the quoted name goes at its
    // end.
    return text.substr(0, colon) + " '" + std::string(given) + "'" +
           (colon == std::string::npos ? std::string() : text.substr(colon));
}

std::string unknownPropertyText(std::string_view name) { return withGiven(Outcome::unknownProperty, name); }

std::string unknownPairText(std::string_view code) { return withGiven(Outcome::unknownInputPair, code); }

// Gives each input's letter as a string literal; the list expands to adjacent literals that join
// into one string of every letter.
#define KORVA_INPUT_LETTER(letter, help, quantity) #letter
// Gives each input as "T (help), "; unknownInputText cuts the last ", ".
#define KORVA_INPUT_NAME_TEXT(letter, help, quantity) #letter " (" help "), "

// A name of one character, spaces around it aside, that is no input's
// letter: PropertyOf's "Q", or a letter of a pair's code ("QH").
bool isUnknownLetter(std::string_view name) {
    // The name is trimmed and upper-cased, so " q " is tested as 'Q' and a lower-case input letter
    // counts as known. An empty name, or one of two characters, is not a letter.
    name = trimmed(name);
    if (name.size() != 1) {
        return false;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return std::string_view(KORVA_INPUTS(KORVA_INPUT_LETTER)).find(letter) == std::string_view::npos;
}

std::string unknownInputText(std::string_view name) {
    std::string inputs = KORVA_INPUTS(KORVA_INPUT_NAME_TEXT);
    // Drops the ", " after the last input.
    inputs.resize(inputs.size() - 2);
    return "unknown input '" + std::string(name) + "': an input is one of the letters " + inputs + ", in any case";
}

// An unknown pair's sentence, naming the letter that is no input where its
// code is two characters and one of them is none.
std::string unknownPairOrInputText(std::string_view code) {
    const std::string_view trimmedCode = trimmed(code);
    // Only a two-character code is split, and the first unknown letter is named, so "QX" names Q;
    // a code of any other length gets the pair sentence.
    if (trimmedCode.size() == 2) {
        for (std::size_t k = 0; k < 2; ++k) {
            if (isUnknownLetter(trimmedCode.substr(k, 1))) {
                return unknownInputText(trimmedCode.substr(k, 1));
            }
        }
    }
    return unknownPairText(code);
}

}  // namespace

Cause causeOfState(InputPair pair, double a, double b, Status status) {
    const InputPairInfo& info = infoOf(pair);
    const Input inputs[2] = {{info.first.letter, a}, {info.second.letter, b}};
    // Only outsideRange needs the inputs examined; the other statuses map straight to a cause.
    switch (status) {
        case Status::ok:
        case Status::extrapolated: return Cause::none;
        // When a is finite the second input is blamed; when both are not finite, the first is.
        case Status::notFinite: return std::isfinite(a) ? Cause::secondNotFinite : Cause::firstNotFinite;
        case Status::noSolution: return Cause::noStableState;
        case Status::outsideRange: break;
    }
    // The first input is tested before the second, and a fault of either input alone wins over any
    // fault of the pair.
    for (const Input& input : inputs) {
        const Cause cause = causeOfInput(input);
        if (cause != Cause::none) {
            return cause;
        }
    }
    return causeOfCombination(inputs);
}

Cause causeOfUndefined(Property property, const State& state) {
    // A mixture is named first, whatever the property; after that, X and Sigma need the saturation
    // line.
    if (state.phase == Phase::twoPhase) {
        return Cause::twoPhaseMixture;
    }
    if (property == Property::X || property == Property::Sigma) {
        return Cause::notOnSaturation;
    }
    // A phase whose dRhoDp is zero, negative or NaN is taken as the critical point; a state with
    // Phase::none gives no cause.
    return state.phase != Phase::none && !(state.dRhoDp > 0.0) ? Cause::criticalPoint : Cause::none;
}

namespace {

// A sentence is the same whatever rounding the caller left set: its numbers
// are converted, and printed, rounding to nearest. The printing follows the
// C library's rounding mode, which NearestRounding's control register alone
// does not set on every target.
class NearestRoundingForText {
public:
    // Saves the mode and changes it only when it differs, so the destructor restores only what it
    // changed; copies are deleted so that the restore runs once.
    NearestRoundingForText() : saved_(std::fegetround()) {
        if (saved_ != FE_TONEAREST) {
            std::fesetround(FE_TONEAREST);
        }
    }
    ~NearestRoundingForText() {
        if (saved_ != FE_TONEAREST) {
            std::fesetround(saved_);
        }
    }
    NearestRoundingForText(const NearestRoundingForText&) = delete;
    NearestRoundingForText& operator=(const NearestRoundingForText&) = delete;

private:
    int saved_;
    NearestRounding nearest_;
};

}  // namespace

std::string reasonText(const SolvedState& solved, Property property, InputPair pair, double a, double b,
                       Units units) {
    // Held for the whole call, so both the re-evaluation and the printing below round to nearest.
    const NearestRoundingForText nearest;
    // The property is evaluated again on the solved state to learn its cause, not only its
    // outcome.
    const PropertyResult result = propertyOfState(solved, property, units);
    std::string text = causeText(result.cause, solved, property, pair, a, b, units);
    if (!text.empty()) {
        return text;
    }
    return outcomeText(result.outcome);
}

std::string reasonOfCall(std::string_view output, std::string_view pairCode, double a, double b,
                         Units units) {
    const NearestRoundingForText nearest;
    const std::optional<Property> property = propertyNamed(output);
    if (!property) {
        return unknownPropertyText(output);
    }
    const std::optional<InputPairCode> code = inputPairCoded(pairCode);
    if (!code) {
        return unknownPairOrInputText(pairCode);
    }
    // A code written in the other order swaps the values, so a and b follow the pair's first and
    // second inputs as causeText expects.
    if (code->reversed) {
        std::swap(a, b);
    }
    // The last flag runs the transport correlations only for a property that needs them.
    const SolvedState solved = solveState(code->pair, a, b, units, needsTransport(*property));
    return reasonText(solved, *property, code->pair, a, b, units);
}

std::string reasonOfDerivativeCall(std::string_view pairCode, double a, double b, std::string_view code,
                                   Units units) {
    const NearestRoundingForText nearest;
    const std::optional<InputPairCode> pair = inputPairCoded(pairCode);
    if (!pair) {
        return unknownPairOrInputText(pairCode);
    }
    const std::optional<DerivativeCode> derivative = derivativeCoded(code);
    if (!derivative) {
        return "unknown derivative '" + std::string(code) + "': " KORVA_DERIVATIVE_ARGUMENT_HELP;
    }
    // Applies the same reordering as reasonOfCall, kept in new names.
    const double first = pair->reversed ? b : a;
    const double second = pair->reversed ? a : b;
    // Derivatives are solved without the transport correlations.
    const SolvedState solved = solveState(pair->pair, first, second, units, false);
    const PropertyResult result = derivativeOfState(solved, *derivative, units);
    // A derivative with no finite value has its own sentence; any other cause goes through
    // causeText.
    if (result.cause == Cause::derivativeNotDefined) {
        return derivativeReason(*derivative, solved, pair->pair, first, second, units);
    }
    std::string text = causeText(result.cause, solved, Property::T, pair->pair, first, second, units);
    return text.empty() ? std::string(outcomeText(result.outcome)) : text;
}

std::string reasonOfNamedCall(std::string_view output, std::string_view firstName, double first,
                              std::string_view secondName, double second, Units units) {
    const NearestRoundingForText nearest;
    // The call is first made as given, so an unknown name is reported as the core itself found it.
    const PropertyResult result = propertyByName(output, firstName, first, secondName, second, units);
    if (result.outcome == Outcome::unknownProperty) {
        return unknownPropertyText(output);
    }
    if (result.outcome == Outcome::unknownInputPair) {
        // A name that is one character and no input's letter is named; otherwise the two names are
        // quoted together as a pair code.
        for (const std::string_view name : {firstName, secondName}) {
            if (isUnknownLetter(name)) {
                return unknownInputText(trimmed(name));
            }
        }
        return unknownPairText(std::string(firstName) + std::string(secondName));
    }
    // propertyByName took both names as one letter each, spaces aside.
    const auto letter = [](std::string_view name) {
        // Takes the first non-space character, so " T" and "P " make the code "TP".
        return name[name.find_first_not_of(' ')];
    };
    const char code[2] = {letter(firstName), letter(secondName)};
    // The state is solved again from the two-letter code, so the sentence is the one reasonOfCall
    // writes.
    return reasonOfCall(output, std::string_view(code, 2), first, second, units);
}

}  // namespace korva
