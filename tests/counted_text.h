#pragma once

#include <cstring>
#include <memory>
#include <string_view>

namespace korva {

// A text argument as the host passes it: the count byte, then exactly that
// many bytes in a block of exactly that size, so that reading past the count
// is a sanitizer's finding. `text` holds at most 255 bytes.
inline std::unique_ptr<unsigned char[]> countedText(std::string_view text) {
    auto buffer = std::make_unique<unsigned char[]>(text.size() + 1);
    buffer[0] = static_cast<unsigned char>(text.size());
    std::memcpy(buffer.get() + 1, text.data(), text.size());
    return buffer;
}

}  // namespace korva
