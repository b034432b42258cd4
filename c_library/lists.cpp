// The version, the outcomes' texts and the lists, all read from the core's
// own tables.
#include <array>
#include <cstddef>
#include <cstring>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "c_library/outcome_codes.h"
#include "korva.h"
#include "properties/property_functions.h"
#include "worksheet/function_table.h"
#include "units/unit_systems.h"

namespace {

// Shared bounds test for every lookup here: a negative code fails before the cast to size_t, so -1
// cannot wrap to a huge index that would pass the size comparison.
bool inside(int code, std::size_t size) { return code >= 0 && static_cast<std::size_t>(code) < size; }

// Input 0 is the pair's first input and 1 its second. Any other input, or a pair code outside the
// list, gives null, which each caller turns into a null text.
const korva::InputInfo* inputOf(int input_pair, int input) {
    if (!inside(input_pair, korva::inputPairList.size()) || (input != 0 && input != 1)) {
        return nullptr;
    }
    const korva::InputPairInfo& pair = korva::inputPairList[static_cast<std::size_t>(input_pair)];
    return input == 0 ? &pair.first : &pair.second;
}

// Indexes the list of single inputs, which is separate from the first and second entries held in
// each pair.
const korva::InputInfo* inputAt(int input) {
    return inside(input, korva::inputList.size()) ? &korva::inputList[static_cast<std::size_t>(input)] : nullptr;
}

const korva::WorksheetFunction* worksheetFunctionAt(int function) {
    return inside(function, korva::worksheetFunctions.size())
               ? &korva::worksheetFunctions[static_cast<std::size_t>(function)]
               : nullptr;
}

// The phases' codes in korva.h are the engine's.
static_assert(KORVA_PHASE_NONE == static_cast<int>(korva::Phase::none) &&
              KORVA_PHASE_LIQUID == static_cast<int>(korva::Phase::liquid) &&
              KORVA_PHASE_VAPOUR == static_cast<int>(korva::Phase::vapour) &&
              KORVA_PHASE_SUPERCRITICAL == static_cast<int>(korva::Phase::supercritical) &&
              KORVA_PHASE_TWO_PHASE == static_cast<int>(korva::Phase::twoPhase) &&
              KORVA_PHASE_COUNT == KORVA_PHASE_TWO_PHASE + 1);

// The unit systems' names, made once from the symbols: no list of them is
// written twice.
struct UnitSystemNames {
    // Each name holds at most 63 characters plus its NUL. The {} leaves every name empty, which
    // the name[0] test in the constructor relies on so that no separator goes before the first
    // part.
    std::array<std::array<char, 64>, korva::unitSystemCount> names{};

    // For each system, the four symbols are joined with ", ", giving three separators, e.g. "A, B,
    // C, D" for symbols A to D. Each strncat's limit, 63 minus the current length, keeps the text
    // at no more than 63 bytes, so the terminating NUL always fits in the 64. A long symbol is cut
    // short rather than written past the row.
    UnitSystemNames() {
        for (korva::UnitSystem units = 0; units < korva::unitSystemCount; ++units) {
            char* name = names[static_cast<std::size_t>(units)].data();
            // The order of this array is the order of the parts in the name.
            const korva::Quantity parts[] = {korva::Quantity::Temperature, korva::Quantity::Pressure,
                                             korva::Quantity::SpecificVolumeOfMolarDensity, korva::Quantity::Enthalpy};
            for (const korva::Quantity quantity : parts) {
                if (name[0] != '\0') {
                    std::strncat(name, ", ", 63 - std::strlen(name));
                }
                std::strncat(name, korva::unitSymbolOf(quantity, units), 63 - std::strlen(name));
            }
        }
    }
};

// The unit systems' identifiers, made once from the same units.
struct UnitSystemIdentifiers {
    std::array<std::array<char, 32>, korva::unitSystemCount> names{};
    // Same scheme as UnitSystemNames, but with "_" between the temperature, pressure and energy
    // units' identifiers and a 31-byte limit that leaves room for the NUL in each 32-byte row.
    UnitSystemIdentifiers() {
        for (korva::UnitSystem units = 0; units < korva::unitSystemCount; ++units) {
            const korva::UnitSystemRow& row = korva::unitSystemOf(units);
            char* name = names[static_cast<std::size_t>(units)].data();
            const char* parts[] = {korva::identifierOf(row.temperature), korva::identifierOf(row.pressure),
                                   korva::identifierOf(row.energy)};
            for (const char* part : parts) {
                if (name[0] != '\0') {
                    std::strncat(name, "_", 31 - std::strlen(name));
                }
                std::strncat(name, part, 31 - std::strlen(name));
            }
        }
    }
};

// The property functions' texts in the order of enum korva_function_text.
constexpr std::array<const char*, KORVA_TEXT_COUNT> functionTexts = {
    KORVA_PROPERTY_FUNCTION_SUFFIX,  KORVA_GENERAL_FUNCTION_NAME,    KORVA_GENERAL_FUNCTION_HELP,
    KORVA_DERIVATIVE_FUNCTION_NAME,  KORVA_DERIVATIVE_FUNCTION_HELP, KORVA_PAIR_ARGUMENT_NAME,
    KORVA_PAIR_ARGUMENT_HELP,        KORVA_FIRST_ARGUMENT_NAME,      KORVA_FIRST_ARGUMENT_HELP,
    KORVA_SECOND_ARGUMENT_NAME,      KORVA_SECOND_ARGUMENT_HELP,     KORVA_DERIVATIVE_ARGUMENT_NAME,
    KORVA_DERIVATIVE_ARGUMENT_HELP,  KORVA_UNITS_ARGUMENT_NAME,      KORVA_UNITS_ARGUMENT_HELP,
};

}  // namespace

extern "C" {

const char* korva_version(void) { return KORVA_VERSION_STRING; }

// Packs the parts as major*10000 + minor*100 + patch, so 1.2.3 gives 10203. Minor and patch must
// each stay below 100, or they spill into the next field.
int korva_version_number(void) {
    return KORVA_VERSION_MAJOR * 10000 + KORVA_VERSION_MINOR * 100 + KORVA_VERSION_PATCH;
}

// Unlike the other outcome lookups, an unknown code gets a fixed sentence rather than null, so a
// caller printing the result has text to show.
const char* korva_outcome_text(int outcome) {
    const korva::OutcomeInfo* info = korva::outcomeInfoOf(outcome);
    return info != nullptr ? info->text : "unknown outcome code: korva.h lists them (KORVA_OK ...)";
}

const char* korva_outcome_name(int outcome) {
    const korva::OutcomeInfo* info = korva::outcomeInfoOf(outcome);
    return info != nullptr ? info->name : nullptr;
}

const char* korva_outcome_identifier(int outcome) {
    const korva::OutcomeInfo* info = korva::outcomeInfoOf(outcome);
    return info != nullptr ? info->constant : nullptr;
}

// Maps the outcome's error kind to a worksheet error literal. OutcomeError::None, or any value the
// switch does not name, falls through to an empty string. Null is kept for a code with no outcome
// at all, so a caller can tell "no error text" apart from "unknown code".
const char* korva_outcome_error(int outcome) {
    const korva::OutcomeInfo* info = korva::outcomeInfoOf(outcome);
    if (info == nullptr) {
        return nullptr;
    }
    switch (info->error) {
        case korva::OutcomeError::Value: return "#VALUE!";
        case korva::OutcomeError::Num: return "#NUM!";
        case korva::OutcomeError::None: break;
    }
    return "";
}

// The static_assert above ties the header's phase codes to korva::Phase, so any code that passes
// the bounds test casts to a real Phase.
const char* korva_phase_text(int phase) {
    return inside(phase, KORVA_PHASE_COUNT) ? korva::phaseText(static_cast<korva::Phase>(phase)) : nullptr;
}

int korva_property_count(void) { return static_cast<int>(korva::propertyList.size()); }

const char* korva_property_name(int property) {
    return inside(property, korva::propertyList.size()) ? korva::propertyList[static_cast<std::size_t>(property)].name
                                                         : nullptr;
}

const char* korva_property_help(int property) {
    return inside(property, korva::propertyList.size()) ? korva::propertyList[static_cast<std::size_t>(property)].help
                                                         : nullptr;
}

const char* korva_property_description(int property) {
    return inside(property, korva::propertyList.size())
               ? korva::propertyList[static_cast<std::size_t>(property)].description
               : nullptr;
}

const char* korva_property_unit(int property, int units) {
    return inside(property, korva::propertyList.size())
               ? korva::unitSymbolOf(korva::propertyList[static_cast<std::size_t>(property)].quantity, units)
               : nullptr;
}

// The answer is the Property enum's value, which the static_asserts in outcome_codes.h hold equal
// to the header's KORVA_PROPERTY_ codes. A null or unknown name gives -1.
int korva_property_code(const char* name, size_t length) {
    if (name == nullptr) {
        return -1;
    }
    const std::optional<korva::Property> property = korva::propertyNamed(korva::c_interface::boundedText(name, length));
    return property ? static_cast<int>(*property) : -1;
}

int korva_input_pair_count(void) { return static_cast<int>(korva::inputPairList.size()); }

const char* korva_input_pair_name(int input_pair) {
    return inside(input_pair, korva::inputPairList.size())
               ? korva::inputPairList[static_cast<std::size_t>(input_pair)].code
               : nullptr;
}

const char* korva_input_pair_help(int input_pair, int input) {
    const korva::InputInfo* info = inputOf(input_pair, input);
    return info == nullptr ? nullptr : info->help;
}

const char* korva_input_pair_unit(int input_pair, int input, int units) {
    const korva::InputInfo* info = inputOf(input_pair, input);
    return info == nullptr ? nullptr : korva::unitSymbolOf(info->quantity, units);
}

// When a code is found and the caller passed a pointer, *reversed gets 1 or 0 from the code's
// reversed flag. On -1 it is left as the caller set it.
int korva_input_pair_code(const char* text, size_t length, int* reversed) {
    if (text == nullptr) {
        return -1;
    }
    const std::optional<korva::InputPairCode> code = korva::inputPairCoded(korva::c_interface::boundedText(text, length));
    if (!code) {
        return -1;
    }
    if (reversed != nullptr) {
        *reversed = code->reversed ? 1 : 0;
    }
    return static_cast<int>(code->pair);
}

int korva_input_count(void) { return static_cast<int>(korva::inputList.size()); }

// 0 stands for "no letter" when the code is outside the list.
int korva_input_letter(int input) {
    const korva::InputInfo* info = inputAt(input);
    return info == nullptr ? 0 : info->letter;
}

const char* korva_input_help(int input) {
    const korva::InputInfo* info = inputAt(input);
    return info == nullptr ? nullptr : info->help;
}

const char* korva_input_unit(int input, int units) {
    const korva::InputInfo* info = inputAt(input);
    return info == nullptr ? nullptr : korva::unitSymbolOf(info->quantity, units);
}

// Goes through the engine's internal unit in two steps, from from_units to internal and then to
// to_units, so any pair of systems converts with no table of pairs. An unknown input answers
// notANumber.
double korva_convert_input(int input, double value, int from_units, int to_units) {
    const korva::InputInfo* info = inputAt(input);
    return info == nullptr ? korva::c_interface::notANumber
                           : korva::c_interface::answered(korva::inputInUnits(
                                 *info, korva::inputToInternal(*info, value, from_units), to_units));
}

int korva_unit_system_count(void) { return korva::unitSystemCount; }

int korva_fallback_unit_system(void) { return korva::fallbackUnitSystem; }

// The function-local static builds every name once, on the first call, and C++ makes that first
// initialisation thread-safe. An out-of-range code gets the fallback system's name rather than
// null, unlike korva_unit_system_identifier.
const char* korva_unit_system_name(int units) {
    static const UnitSystemNames table;
    const int code = inside(units, korva::unitSystemCount) ? units : korva::fallbackUnitSystem;
    return table.names[static_cast<std::size_t>(code)].data();
}

// An out-of-range code gives null here, not the fallback.
const char* korva_unit_system_identifier(int units) {
    static const UnitSystemIdentifiers table;
    return inside(units, korva::unitSystemCount) ? table.names[static_cast<std::size_t>(units)].data() : nullptr;
}

int korva_worksheet_function_count(void) { return static_cast<int>(korva::worksheetFunctions.size()); }

const char* korva_worksheet_function_name(int function) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    return f == nullptr ? nullptr : f->name;
}

const char* korva_worksheet_function_help(int function) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    return f == nullptr ? nullptr : f->help;
}

const char* korva_worksheet_function_unit(int function, int units) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    return f == nullptr ? nullptr : korva::unitSymbolOf(f->result, units);
}

const char* korva_worksheet_argument_name(int function, int argument) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    // The argument must be below the function's argumentCount, so an index past the last argument
    // answers null rather than reading past the argument table.
    return f != nullptr && inside(argument, f->argumentCount()) ? f->argumentName(argument) : nullptr;
}

const char* korva_worksheet_argument_help(int function, int argument) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    return f != nullptr && inside(argument, f->argumentCount()) ? f->argumentHelp(argument) : nullptr;
}

const char* korva_worksheet_function_description(int function) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    return f == nullptr ? nullptr : f->description;
}

// An unknown function or argument gives null. A valid argument at or past stateCount has no state
// quantity and gets an empty unit text instead.
const char* korva_worksheet_argument_unit(int function, int argument, int units) {
    const korva::WorksheetFunction* f = worksheetFunctionAt(function);
    if (f == nullptr || !inside(argument, f->argumentCount())) {
        return nullptr;
    }
    return argument < f->stateCount ? korva::unitSymbolOf(f->states[static_cast<std::size_t>(argument)].quantity, units)
                                    : "";
}

// Indexed by enum korva_function_text. Because the array's size is KORVA_TEXT_COUNT, any entry the
// initialiser leaves out would be null.
const char* korva_function_text(int text) {
    return inside(text, functionTexts.size()) ? functionTexts[static_cast<std::size_t>(text)] : nullptr;
}

}  // extern "C"
