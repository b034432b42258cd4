#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Kept and exported by the module's link whether or not C++ calls it.
#define KORVA_MODULE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define KORVA_MODULE_EXPORT
#endif

// The WebAssembly module's exports: plain C functions over numbers, byte
// texts and caller-owned buffers, which webassembly/korva.mjs wraps in the
// JavaScript API. Every call answers through the property core
// (properties/property_functions.h), as the companion add-in does, so both
// give the same bits and the same outcomes. Texts are UTF-8 bytes with their
// length; outcomes, phases and quantities are the core's enumerators as
// small integers. Nothing is kept between calls.
extern "C" {

// The property list, the inputs, the pairs and the unit systems, for the
// JavaScript lists (korva.properties, korva.inputs, korva.pairs,
// korva.unitSystems); each text is NUL-terminated and lives as long as the
// module.
KORVA_MODULE_EXPORT int korva_property_count();
KORVA_MODULE_EXPORT const char* korva_property_name(int property);
KORVA_MODULE_EXPORT const char* korva_property_help(int property);
KORVA_MODULE_EXPORT const char* korva_property_description(int property);
KORVA_MODULE_EXPORT int korva_property_quantity(int property);
KORVA_MODULE_EXPORT int korva_input_count();
KORVA_MODULE_EXPORT int korva_input_letter(int input);
KORVA_MODULE_EXPORT const char* korva_input_help(int input);
KORVA_MODULE_EXPORT int korva_input_quantity(int input);
KORVA_MODULE_EXPORT int korva_pair_count();
KORVA_MODULE_EXPORT const char* korva_pair_code(int pair);
KORVA_MODULE_EXPORT int korva_unit_system_count();
KORVA_MODULE_EXPORT int korva_fallback_unit_system();
// The unit a quantity is given in under a unit system; "" when it has none.
KORVA_MODULE_EXPORT const char* korva_unit_symbol(int quantity, std::int32_t units);
// The quantities of the worksheet functions' state values, for the unit
// systems' own listing: temperature, pressure, volume, enthalpy, entropy.
KORVA_MODULE_EXPORT int korva_state_quantity(int k);

// The outcomes: a name for code (nullptr past the last), the reason a host
// shows, and the spreadsheet's error value ("#VALUE!", "#NUM!"; "" for the
// outcomes that come with a number).
KORVA_MODULE_EXPORT const char* korva_outcome_name(int outcome);
KORVA_MODULE_EXPORT const char* korva_outcome_text(int outcome);
KORVA_MODULE_EXPORT const char* korva_outcome_error_value(int outcome);
// The phase's text ("liquid", "two-phase", ...); nullptr past the last.
KORVA_MODULE_EXPORT const char* korva_phase_text(int phase);

// The fluid's constants and the engine's range (properties/constant_list.h):
// name and description (nullptr past the last), the value in a unit system
// and its unit's symbol (NaN and nullptr for a code outside 0-7).
KORVA_MODULE_EXPORT int korva_constant_count();
KORVA_MODULE_EXPORT const char* korva_constant_name(int constant);
KORVA_MODULE_EXPORT const char* korva_constant_description(int constant);
KORVA_MODULE_EXPORT double korva_constant_in_units(int constant, std::int32_t units);
KORVA_MODULE_EXPORT const char* korva_constant_unit(int constant, std::int32_t units);

// One property at two inputs, the pair as its text code (either order, any
// case), as the companion's <Name>Of answers it; the property by name. The
// value goes to *value (NaN without a number), the outcome is returned.
KORVA_MODULE_EXPORT int korva_property_of(const char* name, std::size_t nameLength,
                                          const char* code, std::size_t codeLength, double a,
                                          double b, std::int32_t units, double* value);
// PropertyOf: the output and both inputs by name.
KORVA_MODULE_EXPORT int korva_property_by_name(const char* output, std::size_t outputLength,
                                               const char* firstName, std::size_t firstLength,
                                               double first, const char* secondName,
                                               std::size_t secondLength, double second,
                                               std::int32_t units, double* value);
// DerivativeOf: a partial derivative by three letters (of, with respect to,
// held constant: "DPH" is (dD/dP) at constant H) of the state at two inputs,
// the pair as its text code; and its reason.
KORVA_MODULE_EXPORT int korva_derivative_of(const char* code, std::size_t codeLength, double a, double b,
                                            const char* derivative, std::size_t derivativeLength,
                                            std::int32_t units, double* value);
KORVA_MODULE_EXPORT std::size_t korva_reason_of_derivative_call(const char* code, std::size_t codeLength,
                                                                double a, double b, const char* derivative,
                                                                std::size_t derivativeLength, std::int32_t units,
                                                                char* text, std::size_t capacity);
// The sentence every host shows for a call without a number
// (properties/outcome_reasons.h): the input or the limit at fault, in the
// caller's units. Written to text, at most capacity bytes and no NUL; its
// whole length is returned, so a caller with too little room asks again.
KORVA_MODULE_EXPORT std::size_t korva_reason_of_call(const char* name, std::size_t nameLength,
                                                     const char* code, std::size_t codeLength,
                                                     double a, double b, std::int32_t units,
                                                     char* text, std::size_t capacity);
KORVA_MODULE_EXPORT std::size_t korva_reason_of_named_call(
    const char* output, std::size_t outputLength, const char* firstName, std::size_t firstLength,
    double first, const char* secondName, std::size_t secondLength, double second,
    std::int32_t units, char* text, std::size_t capacity);
// Every property of one state, solved once: values[k] and outcomes[k] in the
// list's order (korva_property_count() of each), the phase to *phase. The
// state's own outcome is returned: unknownInputPair for an unknown code, else
// what the temperature answers (ok, extrapolated, or why there is no state).
KORVA_MODULE_EXPORT int korva_state(const char* code, std::size_t codeLength, double a, double b,
                                    std::int32_t units, double* values, std::uint8_t* outcomes,
                                    std::uint8_t* phase);

// The worksheet functions (worksheet/function_list.h), by their
// place in that list: name, wizard help, the result's quantity, and each
// argument's name and help (the states, then the unit code). A call passes
// the states and the unit code as the spreadsheet add-in gets them (b is
// unused by a one-state function) and answers the add-in's number, computed
// by the same code with this platform's C library.
KORVA_MODULE_EXPORT int korva_worksheet_function_count();
KORVA_MODULE_EXPORT const char* korva_worksheet_function_name(int function);
KORVA_MODULE_EXPORT const char* korva_worksheet_function_help(int function);
KORVA_MODULE_EXPORT int korva_worksheet_function_result_quantity(int function);
KORVA_MODULE_EXPORT int korva_worksheet_argument_count(int function);
KORVA_MODULE_EXPORT const char* korva_worksheet_argument_name(int function, int argument);
KORVA_MODULE_EXPORT const char* korva_worksheet_argument_help(int function, int argument);
KORVA_MODULE_EXPORT double korva_worksheet_call(int function, double a, double b, std::int32_t units);

// An input's value (the list's order: T, P, D, V, ...) between the caller's
// units and the property functions' internal ones (K, kPa, kg/m3, m3/kg,
// kJ/kg, kJ/(kg K), a fraction as it is), so a page converts what was typed
// when the unit system changes.
KORVA_MODULE_EXPORT double korva_input_to_internal(int input, double x, std::int32_t units);
KORVA_MODULE_EXPORT double korva_input_in_units(int input, double internal, std::int32_t units);
}
