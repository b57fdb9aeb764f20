#pragma once

#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace processing {

// The integer syntax of vote lines and share fields: optional leading spaces, then either a
// decimal form (optional sign, digits, within the signed 32-bit range) or a hexadecimal form
// ("$", "x", "X", "0x" or "0X", then at most eight significant hex digits, read as a 32-bit
// two's-complement pattern). Nothing may follow the digits; a NUL byte ends the text.
std::optional<std::int32_t> parseInteger(std::string_view text);

// The value of a share field's text (UTF-8); throws EConvertError naming the text.
std::int32_t shareValue(std::string_view utf8Text);

// The value of a vote line (Windows-1252 bytes); throws EConvertError naming the line.
std::int32_t anyVoteCount(std::string_view line);

// The same, with most vote lines (up to eight plain digits) read inline.
inline std::int32_t voteCount(std::string_view line) {
    constexpr std::size_t kAlwaysInRange = 8;
    if (line.empty() || line.size() > kAlwaysInRange) {
        return anyVoteCount(line);
    }
    std::int32_t value = 0;
    for (const char c : line) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) {
            return anyVoteCount(line);
        }
        value = value * 10 + digit;
    }
    return value;
}

// Whether a valid integer text is written as decimalText() writes its value: no spaces, no
// plus sign, no leading zeros, no hexadecimal form, no "-0".
inline bool isCanonicalDecimal(std::string_view text) {
    const std::size_t digitsStart = text.starts_with('-') ? 1 : 0;
    if (digitsStart == text.size()) {
        return false;
    }
    if (text[digitsStart] == '0') {
        return text.size() == 1;
    }
    for (std::size_t i = digitsStart; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// "-" for a negative value, then the decimal digits: no leading zeros, grouping or fill.
std::string decimalText(std::int64_t value);

// The same text in a buffer of its own, for the per-line work of the passes.
class DecimalText {
  public:
    explicit DecimalText(std::int64_t value)
        : length_(static_cast<std::size_t>(
              std::to_chars(std::begin(digits_), std::end(digits_), value).ptr - digits_)) {}
    std::string_view view() const { return {digits_, length_}; }

  private:
    char digits_[20];
    std::size_t length_;
};

}  // namespace processing
