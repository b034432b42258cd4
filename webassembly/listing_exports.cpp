/*
 * Answers the module's listings by index: properties, inputs, input pairs, unit systems, outcomes,
 * phases and constants, each read from its core table. Every indexed lookup is guarded, so an
 * index out of range answers a fixed empty answer instead of reading past the table. That answer
 * is "", -1, 0, nullptr or NaN, depending on the export.
 */
#include <array>
#include <limits>

#include "states/state.h"
#include "webassembly/module_exports.h"
#include "properties/constant_list.h"
#include "properties/property_functions.h"
#include "worksheet/unit_systems.h"

using namespace korva;

namespace {

// The five state-value quantities in the order korva_state_quantity indexes them; the array's
// element type and size are deduced from the initializer.
constexpr std::array stateQuantities = {Quantity::Temperature, Quantity::Pressure, Quantity::Volume,
                                        Quantity::Enthalpy, Quantity::Entropy};

// Works for any list with size(). The sign test comes first, so a negative k is refused before the
// cast to size_t could make it huge.
template <typename List>
bool inside(const List& list, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < list.size();
}

}  // namespace

int korva_property_count() { return static_cast<int>(propertyList.size()); }
const char* korva_property_name(int property) {
    return inside(propertyList, property) ? propertyList[property].name : "";
}
const char* korva_property_help(int property) {
    return inside(propertyList, property) ? propertyList[property].help : "";
}
const char* korva_property_description(int property) {
    return inside(propertyList, property) ? propertyList[property].description : "";
}
int korva_property_quantity(int property) {
    return inside(propertyList, property) ? static_cast<int>(propertyList[property].quantity) : -1;
}

int korva_input_count() { return static_cast<int>(inputList.size()); }
int korva_input_letter(int input) { return inside(inputList, input) ? inputList[input].letter : 0; }
const char* korva_input_help(int input) {
    return inside(inputList, input) ? inputList[input].help : "";
}
int korva_input_quantity(int input) {
    return inside(inputList, input) ? static_cast<int>(inputList[input].quantity) : -1;
}

int korva_pair_count() { return static_cast<int>(inputPairList.size()); }
const char* korva_pair_code(int pair) {
    return inside(inputPairList, pair) ? inputPairList[pair].code : "";
}

int korva_unit_system_count() { return unitSystemCount; }
int korva_fallback_unit_system() { return fallbackUnitSystem; }
// The code converts implicitly to Units, so any code outside 0-7 is named in the fallback system's
// units. A quantity number that matches none of the enum's cases reaches unitSymbolOf's final
// return and answers "".
const char* korva_unit_symbol(int quantity, std::int32_t units) {
    return unitSymbolOf(static_cast<Quantity>(quantity), units);
}
int korva_state_quantity(int k) {
    return inside(stateQuantities, k) ? static_cast<int>(stateQuantities[k]) : -1;
}

const char* korva_outcome_name(int outcome) {
    const OutcomeInfo* info = outcomeInfoOf(outcome);
    return info != nullptr ? info->name : nullptr;
}
const char* korva_outcome_text(int outcome) { return outcomeText(static_cast<Outcome>(outcome)); }
// An outcome with no info is read as a #VALUE! error. Any error kind other than Value and Num
// answers "".
const char* korva_outcome_error_value(int outcome) {
    const OutcomeInfo* info = outcomeInfoOf(outcome);
    const OutcomeError error = info != nullptr ? info->error : OutcomeError::Value;
    return error == OutcomeError::Value ? "#VALUE!" : error == OutcomeError::Num ? "#NUM!" : "";
}
const char* korva_phase_text(int phase) {
    // The number is cast to Phase and checked against the five listed enumerators. One that
    // matches none leaves the switch and answers nullptr.
    const auto known = static_cast<Phase>(phase);
    switch (known) {
        case Phase::none:
        case Phase::liquid:
        case Phase::vapour:
        case Phase::supercritical:
        case Phase::twoPhase: return phaseText(known);
    }
    return nullptr;
}

int korva_constant_count() { return static_cast<int>(constantList.size()); }
const char* korva_constant_name(int constant) {
    return inside(constantList, constant) ? constantList[constant].name : nullptr;
}
const char* korva_constant_description(int constant) {
    return inside(constantList, constant) ? constantList[constant].description : nullptr;
}
// An out-of-range constant answers NaN; otherwise the conversion is left to constantInUnits with
// the caller's unit code.
double korva_constant_in_units(int constant, std::int32_t units) {
    return inside(constantList, constant) ? constantInUnits(constantList[constant], units)
                                          : std::numeric_limits<double>::quiet_NaN();
}
const char* korva_constant_unit(int constant, std::int32_t units) {
    return inside(constantList, constant) ? constantUnitSymbol(constantList[constant], units) : nullptr;
}
