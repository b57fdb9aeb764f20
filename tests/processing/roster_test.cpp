#include "processing/party_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using processing::findParty;

namespace {

TEST(Roster, LooksUpWholeLinesByteForByte) {
    const struct {
        std::string line;
        std::optional<int> party;
    } cases[] = {
        {"Liberal", 0},
        {"Independent", 12},
        {"Bloc Qu\xE9"
         "b\xE9"
         "cois",
         3},
        {"liberal", std::nullopt},
        {" Liberal", std::nullopt},
        {"Liberal ", std::nullopt},
        {"Bloc Quebecois", std::nullopt},
        {"Bloc Qu\xC3\xA9"
         "b\xC3\xA9"
         "cois",
         std::nullopt},  // the same name saved as UTF-8
        {"Total", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findParty(c.line), c.party) << c.line;
    }
}

TEST(Roster, EachKeyIsFoundAtItsPosition) {
    EXPECT_EQ(processing::kRoster[3].key.size(), 14U);
    for (const processing::Party& party : processing::kRoster) {
        EXPECT_EQ(findParty(party.key), &party - processing::kRoster.data());
    }
}

}  // namespace
