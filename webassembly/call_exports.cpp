/*
 * Exposes the property core's single-property, by-name, derivative, reason and whole-state calls
 * as plain C functions over length-counted byte texts and caller-owned buffers. Each export wraps
 * its pointer and length pairs as string views and makes one core call. It then hands the result
 * back in one of three ways: a value in *value with the outcome returned as an int, a sentence in
 * a byte buffer with its full length returned, or a whole state copied element by element.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "webassembly/module_exports.h"
#include "properties/outcome_reasons.h"
#include "properties/property_functions.h"
#include "properties/whole_state.h"

using namespace korva;

namespace {

// A zero length gives an empty view without reading the pointer, so an empty text may come with a
// null pointer. Otherwise the view spans exactly length bytes and needs no NUL.
std::string_view textOf(const char* bytes, std::size_t length) {
    return length == 0 ? std::string_view{} : std::string_view(bytes, length);
}

// Copies at most capacity bytes and writes no NUL, but always returns the reason's whole size. For
// example, a 40-byte reason into a 16-byte buffer writes 16 bytes and answers 40, so the caller
// knows to ask again with room for 40.
std::size_t copied(const std::string& reason, char* text, std::size_t capacity) {
    std::copy_n(reason.data(), std::min(reason.size(), capacity), text);
    return reason.size();
}

// Writes result.value whatever the outcome is, then returns the outcome's enumerator as an int.
int answered(PropertyResult result, double* value) {
    *value = result.value;
    return static_cast<int>(result.outcome);
}

}  // namespace

int korva_property_of(const char* name, std::size_t nameLength, const char* code,
                      std::size_t codeLength, double a, double b, std::int32_t units,
                      double* value) {
    // An unknown name never reaches the core: the caller gets NaN and unknownProperty, and the
    // pair code is not parsed.
    const std::optional<Property> property = propertyNamed(textOf(name, nameLength));
    if (!property) {
        *value = std::numeric_limits<double>::quiet_NaN();
        return static_cast<int>(Outcome::unknownProperty);
    }
    return answered(propertyOf(*property, textOf(code, codeLength), a, b, units), value);
}

int korva_property_by_name(const char* output, std::size_t outputLength, const char* firstName,
                           std::size_t firstLength, double first, const char* secondName,
                           std::size_t secondLength, double second, std::int32_t units,
                           double* value) {
    return answered(propertyByName(textOf(output, outputLength), textOf(firstName, firstLength),
                                   first, textOf(secondName, secondLength), second, units),
                    value);
}

std::size_t korva_reason_of_call(const char* name, std::size_t nameLength, const char* code,
                                 std::size_t codeLength, double a, double b, std::int32_t units,
                                 char* text, std::size_t capacity) {
    return copied(reasonOfCall(textOf(name, nameLength), textOf(code, codeLength), a, b, units),
                  text, capacity);
}

std::size_t korva_reason_of_named_call(const char* output, std::size_t outputLength,
                                       const char* firstName, std::size_t firstLength, double first,
                                       const char* secondName, std::size_t secondLength,
                                       double second, std::int32_t units, char* text,
                                       std::size_t capacity) {
    return copied(reasonOfNamedCall(textOf(output, outputLength), textOf(firstName, firstLength),
                                    first, textOf(secondName, secondLength), second, units),
                  text, capacity);
}

int korva_derivative_of(const char* code, std::size_t codeLength, double a, double b, const char* derivative,
                        std::size_t derivativeLength, std::int32_t units, double* value) {
    return answered(derivativeOf(textOf(code, codeLength), a, b, textOf(derivative, derivativeLength), units),
                    value);
}

std::size_t korva_reason_of_derivative_call(const char* code, std::size_t codeLength, double a, double b,
                                            const char* derivative, std::size_t derivativeLength,
                                            std::int32_t units, char* text, std::size_t capacity) {
    return copied(reasonOfDerivativeCall(textOf(code, codeLength), a, b, textOf(derivative, derivativeLength),
                                         units),
                  text, capacity);
}

int korva_state(const char* code, std::size_t codeLength, double a, double b, std::int32_t units,
                double* values, std::uint8_t* outcomes, std::uint8_t* phase) {
    // The values and outcomes buffers must each hold whole.properties.size() entries, because the
    // loop writes every one and takes no capacity. Each outcome and the phase are narrowed to a
    // byte.
    const WholeState whole = wholeStateOf(textOf(code, codeLength), a, b, units);
    for (std::size_t k = 0; k < whole.properties.size(); ++k) {
        values[k] = whole.properties[k].value;
        outcomes[k] = static_cast<std::uint8_t>(whole.properties[k].outcome);
    }
    *phase = static_cast<std::uint8_t>(whole.summary.phase);
    return static_cast<int>(whole.summary.outcome);
}
