#include "application_title.h"

#include "first_character.h"

namespace {

// Lowers the letters A to Z and the Latin-1 capitals (U+00C0 to U+00DE but the multiplication
// sign), which are two bytes in UTF-8: C3 80 to C3 9E.
std::string lowered(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 'A' && byte <= 'Z') {
            text[i] = static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3U && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80U && next <= 0x9EU && next != 0x97U) {
                text[i + 1] = static_cast<char>(next + 0x20U);
            }
            ++i;
        }
    }
    return text;
}

}  // namespace

std::string applicationTitle(const std::filesystem::path& executable) {
    const std::u8string stem = executable.stem().u8string();
    const std::string name(stem.begin(), stem.end());
    const std::size_t first = firstCharacterLength(name);
    return name.substr(0, first) + lowered(name.substr(first));
}
