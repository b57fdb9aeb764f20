/*
 * Turns a scenario file's bytes into UTF-8, judging the encoding from the bytes alone. The
 * byte-order marks are tried first, and a UTF-16 one sends the rest through a decoder that
 * rebuilds code points and appends each as UTF-8. Without a UTF-16 mark, the text is kept as it is
 * if it passes a strict UTF-8 check, and is otherwise converted as Windows-1252.
 */
#include "scenario_text.h"

#include <cstddef>
#include <cstdint>

#include "processing/text/text_encoding.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// Checks nothing itself: the caller must pass no surrogate and nothing above 0x10FFFF. For U+00E9
// the second branch gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, char32_t code) {
    const auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t at) -> char32_t {
        // Unsigned first, as a plain char may be signed and a byte above 0x7F would then spread
        // its sign bit over the combined unit.
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (first << 8) | second : (second << 8) | first;
    };
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        if (at + 1 == bytes.size()) {
            appendUtf8(out, kReplacement);  // half a unit at the end
            break;
        }
        const char32_t code = unit(at);
        // The bound makes sure both bytes of the second unit exist before it is read.
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        // An unpaired surrogate is replaced alone; the unit after it is decoded in the next pass,
        // so no character is lost with it.
        appendUtf8(out, code >= 0xD800 && code <= 0xDFFF ? kReplacement : code);
    }
    return out;
}

// Whether the bytes are UTF-8 as the standard has it: no overlong form, no surrogate, nothing
// beyond U+10FFFF.
bool isUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        char32_t least = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            least = 0x80;
            code = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            least = 0x800;
            code = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            least = 0x10000;
            code = lead & 0x07U;
        } else {
            return false;
        }
        if (at + length > bytes.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 AF decodes to 0x2F, below the 0x800 a
        // three-byte form must reach.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

std::string scenarioTextAsUtf8(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleMark)) {
        return utf16ToUtf8(bytes.substr(kUtf16LittleMark.size()), false);
    }
    if (bytes.starts_with(kUtf16BigMark)) {
        return utf16ToUtf8(bytes.substr(kUtf16BigMark.size()), true);
    }
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    // In "Qu\xE9b" E9 announces three bytes, but "b" is no continuation byte, so the text goes to
    // the Windows-1252 conversion.
    return isUtf8(bytes) ? std::string(bytes) : processing::windows1252ToUtf8(bytes);
}
