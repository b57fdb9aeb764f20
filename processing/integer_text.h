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
std::int32_t voteCount(std::string_view line);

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
