/*
 * Turns text into 32-bit integers and integers back into decimal text. parseInteger skips leading
 * spaces, then lets the prefix choose between the hexadecimal and decimal parsers, which report
 * bad input as an empty result. shareValue and voteCount turn that empty result into an
 * EConvertError carrying the text.
 */
#include "processing/text/integer_text.h"

#include <charconv>
#include <limits>

#include "processing/errors.h"
#include "processing/text/text_encoding.h"

namespace processing {

namespace {

// The digits run from `p` to `end`; a NUL byte ends the text early.

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int32_t> parseHexDigits(const char* p, const char* end) {
    std::uint32_t value = 0;
    int digits = 0;
    int significant = 0;
    for (; p != end && *p != '\0'; ++p, ++digits) {
        const int digit = hexDigitValue(*p);
        if (digit < 0) {
            return std::nullopt;
        }
        // Leading zeros don't count: "$000000001" gives 1, while "$100000000" has nine significant
        // digits and fails, since eight fill the 32 bits.
        if ((value != 0 || digit != 0) && ++significant > 8) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    if (digits == 0) {
        return std::nullopt;
    }
    // The bits are reinterpreted as signed, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseDecimalDigits(const char* p, const char* end) {
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-')) {
        ++p;
    }
    // The negative range reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Negating in 64 bits keeps that minimum from overflowing.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    int digits = 0;
    for (; p != end && *p != '\0'; ++p, ++digits) {
        if (*p < '0' || *p > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (*p - '0');
        // Checking after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') {
        ++p;
    }
    // A prefix counts only right after the spaces; "-$10" goes to the decimal parser and fails at
    // the "$".
    if (p != end && (*p == '$' || *p == 'x' || *p == 'X')) {
        return parseHexDigits(p + 1, end);
    }
    if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return parseHexDigits(p + 2, end);
    }
    return parseDecimalDigits(p, end);
}

std::int32_t shareValue(std::string_view utf8Text) {
    if (auto value = parseInteger(utf8Text)) {
        return *value;
    }
    throw EConvertError(utf8Text);
}

std::int32_t voteCount(std::string_view line) {
    if (auto value = parseInteger(line)) {
        return *value;
    }
    // The message shows only the start of a long line: convert no more than that.
    constexpr std::size_t kMoreThanShown = 1024;
    // Windows-1252 uses one byte per character, so the cut cannot split one.
    throw EConvertError(windows1252ToUtf8(line.substr(0, kMoreThanShown)));
}

std::string decimalText(std::int64_t value) {
    return std::string(DecimalText(value).view());
}

}  // namespace processing
