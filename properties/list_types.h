#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "properties/property_list.h"
#include "units/unit_systems.h"

namespace korva {

// The properties, inputs and input pairs of properties/property_list.h as
// enumerations and rows of constants: what a host needs to name, list and
// label them, without the property functions themselves.

#define KORVA_PROPERTY_ENUMERATOR(name, ...) name,
enum class Property : std::uint8_t { KORVA_PROPERTIES(KORVA_PROPERTY_ENUMERATOR) };
#undef KORVA_PROPERTY_ENUMERATOR

#define KORVA_PAIR_ENUMERATOR(first, second, ...) first##second,
enum class InputPair : std::uint8_t { KORVA_INPUT_PAIRS(KORVA_PAIR_ENUMERATOR) };
#undef KORVA_PAIR_ENUMERATOR

struct PropertyInfo {
    Property property;
    const char* name;         // the Python key; the spreadsheet function adds "Of"
    const char* help;         // as the function wizard shows it
    const char* description;  // a sentence for the reference
    Quantity quantity;
    bool transport;           // read from the transport correlations: they run only when it is asked
};

#define KORVA_PROPERTY_ROW(name, help, description, quantity, source) \
    PropertyInfo{Property::name, #name, help, description, Quantity::quantity,    \
                 std::string_view(#source).starts_with("transport.")},
inline constexpr std::array propertyList = {KORVA_PROPERTIES(KORVA_PROPERTY_ROW)};
#undef KORVA_PROPERTY_ROW

struct InputInfo {
    char letter;
    const char* help;
    Quantity quantity;
};

#define KORVA_INPUT_ROW(letter, help, quantity) InputInfo{#letter[0], help, Quantity::quantity},
inline constexpr std::array inputList = {KORVA_INPUTS(KORVA_INPUT_ROW)};
#undef KORVA_INPUT_ROW

struct InputPairInfo {
    InputPair pair;
    const char* code;  // the letters in the order the engine takes them
    InputInfo first;
    InputInfo second;
};

inline constexpr InputInfo inputOf(char letter) {
    for (const InputInfo& input : inputList) {
        if (input.letter == letter) {
            return input;
        }
    }
    return {};
}

#define KORVA_PAIR_ROW(first, second, function) \
    InputPairInfo{InputPair::first##second, #first #second, inputOf(#first[0]), inputOf(#second[0])},
inline constexpr std::array inputPairList = {KORVA_INPUT_PAIRS(KORVA_PAIR_ROW)};
#undef KORVA_PAIR_ROW

inline constexpr const PropertyInfo& infoOf(Property property) {
    return propertyList[static_cast<std::size_t>(property)];
}
inline constexpr const InputPairInfo& infoOf(InputPair pair) {
    return inputPairList[static_cast<std::size_t>(pair)];
}

}  // namespace korva
