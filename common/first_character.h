#pragma once

#include <cstddef>
#include <string_view>

// The number of bytes of the first character of a UTF-8 text (0 for an empty text).
inline std::size_t firstCharacterLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U) {
        ++length;
    }
    return length;
}
