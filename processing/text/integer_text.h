#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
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

// A vote line's value, and whether its text is written as decimalText() writes that value.
struct VoteCount {
    std::int32_t value;
    bool canonical;
};

// The value of up to eight plain digits at `p`, read as one word: no branch depends on the
// digits, so that lines of random lengths cost no mispredicted branches. Reads eight bytes at
// `p` whatever the length. None when a byte is not a digit or there are no digits.
inline std::optional<std::int32_t> eightDigitsValue(const char* p, std::size_t length) {
    static_assert(std::endian::native == std::endian::little, "byte 0 is the first digit");
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t inside =
        length >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
    // A digit's high nibble is 3, and stays 3 when 6 is added to it.
    const bool digits =
        length > 0 && ((((word & (kOnes * 0xF0)) ^ (kOnes * 0x30)) |
                        (((word + kOnes * 0x06) & (kOnes * 0xF0)) ^ (kOnes * 0x30))) &
                       inside) == 0;
    if (!digits) {
        return std::nullopt;
    }
    // The digit values, moved up so that the leading places hold zeros and the last digit is
    // byte 7; then pairs, fours and the eight are combined with three multiplications.
    std::uint64_t value = ((word - kOnes * 0x30) & inside) << (8 * (8 - length));
    value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFU;
    value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFU;
    value = (value * 10000 + (value >> 32)) & 0xFFFFFFFFU;
    return static_cast<std::int32_t>(value);
}

// The value of a vote line that at least seven more readable bytes follow, as they follow every
// line a LineReader returns, and whether its text is canonical; throws EConvertError as
// voteCount() does.
inline VoteCount bufferedVoteCount(std::string_view line) {
    if (!line.empty() && line.size() <= 8) {
        if (const auto value = eightDigitsValue(line.data(), line.size())) {
            return {*value, line.size() == 1 || line.front() != '0'};
        }
    }
    return {voteCount(line), isCanonicalDecimal(line)};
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
