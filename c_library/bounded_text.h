#pragma once

#include <cstddef>
#include <string_view>

namespace korva::c_interface {

// A caller's text: it ends at its first NUL byte or after `length` bytes,
// whichever comes first, so a Fortran CHARACTER (no NUL, its length given)
// and a C string (KORVA_NUL_TERMINATED) both read right, and no byte past
// `length` is ever touched.
inline std::string_view boundedText(const char* text, std::size_t length) {
    std::size_t size = 0;
    while (size < length && text[size] != '\0') {
        ++size;
    }
    return {text, size};
}

}  // namespace korva::c_interface
