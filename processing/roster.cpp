#include "processing/roster.h"

#include <algorithm>
#include <array>

namespace processing {

namespace {

constexpr std::size_t kLongestKey =
    std::max_element(kRoster.begin(), kRoster.end(), [](const Party& a, const Party& b) {
        return a.key.size() < b.key.size();
    })->key.size();
constexpr int kNoParty = -1;

// The parties whose key has a given length: at most two share one (a third would not compile).
constexpr auto kPartiesByKeyLength = [] {
    std::array<std::array<int, 2>, kLongestKey + 1> table{};
    for (auto& candidates : table) {
        candidates.fill(kNoParty);
    }
    for (int index = 0; index < kPartyCount; ++index) {
        auto& candidates = table[kRoster[index].key.size()];
        if (candidates[1] != kNoParty) {
            throw "more than two party keys of one length";
        }
        candidates[candidates[0] == kNoParty ? 0 : 1] = index;
    }
    return table;
}();

}  // namespace

std::optional<int> findParty(std::string_view line) {
    // Every line of a file is looked up, so most lines must fail fast: on their length.
    if (line.size() > kLongestKey) {
        return std::nullopt;
    }
    for (const int index : kPartiesByKeyLength[line.size()]) {
        if (index != kNoParty && kRoster[index].key.front() == line.front() &&
            kRoster[index].key == line) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace processing
