#pragma once

#include <array>
#include <string_view>

namespace processing {

// One of the thirteen parties the program knows. The key is the exact Windows-1252 text of the
// party-name line in a district data file and also the caption shown beside the party's fields.
struct Party {
    std::string_view key;
};

inline constexpr int kPartyCount = 13;

// Every per-party array in the program is indexed by the position in this table.
inline constexpr std::array<Party, kPartyCount> kRoster{{
    {"Liberal"},
    {"Conservative"},
    {"New Democratic"},
    {"Bloc Qu\xE9"
     "b\xE9"
     "cois"},
    {"Green"},
    {"Marijuana"},
    {"Christian Heritage"},
    {"Marxist-Leninist"},
    {"Canadian Action"},
    {"Progressive Canadian"},
    {"Communist"},
    {"Libertarian"},
    {"Independent"},
}};

}  // namespace processing
