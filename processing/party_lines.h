#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "processing/roster.h"

// Which line of a district data file names a party: the one the passes look up at every line.
namespace processing {

namespace party_lines_detail {

inline constexpr std::size_t kLongestKey = [] {
    std::size_t longest = 0;
    for (const Party& party : kRoster) {
        longest = std::max(longest, party.key.size());
    }
    return longest;
}();
inline constexpr std::uint8_t kNoParty = 0xFF;

// The one party a line of a given length and first byte can be, or kNoParty: no two keys share
// both (a roster where two did would not compile).
inline constexpr auto kCandidates = [] {
    std::array<std::array<std::uint8_t, 256>, kLongestKey + 1> table{};
    for (auto& byFirstByte : table) {
        byFirstByte.fill(kNoParty);
    }
    for (int index = 0; index < kPartyCount; ++index) {
        const std::string_view key = kRoster[index].key;
        if (key.size() < 4 || key.size() > 24) {
            throw "a party key outside the lengths equalKeyBytes compares";
        }
        std::uint8_t& candidate = table[key.size()][static_cast<unsigned char>(key.front())];
        if (candidate != kNoParty) {
            throw "two party keys of one length begin with the same byte";
        }
        candidate = static_cast<std::uint8_t>(index);
    }
    return table;
}();

// Whether the n bytes at `a` and `b` are equal, for n from 4 to 24, with a few overlapping
// fixed-size loads in place of a call to memcmp.
inline bool equalKeyBytes(const char* a, const char* b, std::size_t n) {
    const auto load8 = [](const char* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    const auto load4 = [](const char* p) {
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    };
    if (n < 8) {
        return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    }
    return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8) &&
           (n <= 16 || load8(a + 8) == load8(b + 8));
}

}  // namespace party_lines_detail

// The roster position of the party whose key equals the whole line, byte for byte. Every line
// of a file is looked up, so most lines must fail fast: on their length and first byte.
inline std::optional<int> findParty(std::string_view line) {
    using namespace party_lines_detail;
    if (line.empty() || line.size() > kLongestKey) {
        return std::nullopt;
    }
    const std::uint8_t candidate =
        kCandidates[line.size()][static_cast<unsigned char>(line.front())];
    if (candidate == kNoParty ||
        !equalKeyBytes(kRoster[candidate].key.data(), line.data(), line.size())) {
        return std::nullopt;
    }
    return candidate;
}

}  // namespace processing
