// The fluid's constants and the engine's range, from the core's one list,
// so that a caller in any language can list them, in the units their names
// end in or in any unit system.
#include <string_view>

#include "c_library/answered_value.h"
#include "c_library/bounded_text.h"
#include "korva.h"
#include "properties/constant_list.h"

namespace {

// The list's size as an int, so that constantOf's bounds test and the loop in korva_constant_code
// compare ints with no signed-to-unsigned conversion.
constexpr int constantCount = static_cast<int>(korva::constantList.size());

// Every per-constant call goes through this lookup: a code below 0 or at or past the count gives
// null, and each caller then answers null for a text or notANumber for a number instead of reading
// past the list.
const korva::ConstantInfo* constantOf(int code) {
    return code >= 0 && code < constantCount ? &korva::constantList[static_cast<std::size_t>(code)] : nullptr;
}

}  // namespace

extern "C" {

int korva_constant_count(void) { return constantCount; }

const char* korva_constant_name(int constant) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? info->cName : nullptr;
}

// The key is the entry's name field, which differs from the cName that korva_constant_name gives
// and korva_constant_code matches.
const char* korva_constant_key(int constant) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? info->name : nullptr;
}

const char* korva_constant_help(int constant) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? info->description : nullptr;
}

double korva_constant_value(int constant) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? korva::c_interface::answered(info->value) : korva::c_interface::notANumber;
}

double korva_constant_in_units(int constant, int units) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? korva::c_interface::answered(korva::constantInUnits(*info, units))
                           : korva::c_interface::notANumber;
}

const char* korva_constant_unit(int constant, int units) {
    const korva::ConstantInfo* info = constantOf(constant);
    return info != nullptr ? korva::constantUnitSymbol(*info, units) : nullptr;
}

// Compares the bounded text exactly, byte for byte and case-sensitively, with each cName in list
// order and answers the first match's index. So the text korva_constant_name(2) gives comes back
// as 2 unless an earlier entry has the same cName. A null name or no match answers -1.
int korva_constant_code(const char* name, size_t length) {
    if (name == nullptr) {
        return -1;
    }
    const std::string_view text = korva::c_interface::boundedText(name, length);
    for (int k = 0; k < constantCount; ++k) {
        if (text == korva::constantList[static_cast<std::size_t>(k)].cName) {
            return k;
        }
    }
    return -1;
}

}  // extern "C"
