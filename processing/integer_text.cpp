/*
 * Turns text into 32-bit integers and integers back into decimal text. parseInteger() trims the
 * text, picks the hexadecimal or decimal parser by prefix, and reports bad text as an empty
 * optional; the callers that need a value turn that into EConvertError.
 */
#include "processing/integer_text.h"

#include <charconv>
#include <limits>

#include "processing/errors.h"
#include "processing/text_encoding.h"

namespace processing {

namespace {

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

std::optional<std::int32_t> parseHexDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Leading zeros don't count towards the eight digits: "0000000001" gives 1, while
        // "100000000" is refused before its top digit would be shifted out.
        if (value != 0 || digit != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    // The bits are kept as they are, so "FFFFFFFF" gives -1 and "80000000" the lowest value.
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The negative side reaches one further: "-2147483648" is valid, "2147483648" is not. The
    // limit is tested after each digit, so the 64-bit magnitude can't overflow however long the
    // text is.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // For text of spaces alone the search gives npos; the minimum turns that into removing
    // everything, and parseDecimal() then refuses the empty text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    // A sign is accepted only in the decimal form: "-$5" matches no prefix and fails at the "$",
    // and "$-5" fails at the "-".
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return parseHexDigits(text.substr(prefix.size()));
        }
    }
    return parseDecimal(text);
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
    throw EConvertError(windows1252ToUtf8(line));
}

std::string decimalText(std::int64_t value) {
    // The longest value, "-9223372036854775808", takes 20 characters, so the conversion can't run
    // out of room.
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return {buffer, result.ptr};
}

}  // namespace processing
