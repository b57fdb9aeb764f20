// The integer syntax accepts exactly what a plain reading of its rules accepts, with the same
// value, and reads back every value it writes. Vote lines read straight from a buffer give the
// same value, and are canonical exactly when they are written as the value is written.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "processing/errors.h"
#include "processing/text/integer_text.h"

namespace {

std::optional<std::int32_t> plainReading(std::string text) {
    text = text.substr(0, text.find('\0'));
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                   : text.find_first_not_of(' '));
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        const std::string p = prefix;
        if (text.compare(0, p.size(), p) == 0) {
            const std::string digits = text.substr(p.size());
            std::uint64_t value = 0;
            const auto result =
                std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            if (digits.empty() || result.ec != std::errc() ||
                result.ptr != digits.data() + digits.size() || digits[0] == '+' ||
                digits[0] == '-' || value > 0xFFFFFFFFU) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
    }
    if (!text.empty() && text[0] == '+') {
        text.erase(0, 1);
        if (!text.empty() && text[0] == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        (text[0] == '-' && text.size() == 1)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = processing::parseInteger(text);
    if (value != plainReading(text)) {
        std::abort();
    }
    if (value && processing::parseInteger(processing::decimalText(*value)) != value) {
        std::abort();
    }
    try {
        processing::voteCount(text);
        if (!value) {
            std::abort();
        }
    } catch (const processing::EConvertError& error) {
        if (value || std::string(error.what()).size() > 2000) {
            std::abort();
        }
    }
    const std::string buffered = text + "99999999";  // what may follow a line in a buffer
    try {
        const processing::VoteCount count = processing::bufferedVoteCount({buffered.data(), size});
        if (!value || count.value != *value ||
            count.canonical != (processing::decimalText(*value) == text)) {
            std::abort();
        }
    } catch (const processing::EConvertError&) {
        if (value) {
            std::abort();
        }
    }
    return 0;
}
