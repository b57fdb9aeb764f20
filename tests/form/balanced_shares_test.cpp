#include "balanced_shares.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <optional>

namespace {

using processing::kPartyCount;
using processing::PartyShares;
using Given = std::array<std::optional<std::int32_t>, kPartyCount>;

// The demo data's shares.
constexpr PartyShares kDemo{3080, 2265, 3434, 712, 337, 44, 22, 11, 8, 13, 15, 25, 34};

TEST(BalancedShares, GiveTheOthersTheRestInProportionToTheirShares) {
    Given given{};
    given[0] = 4500;
    const auto wanted = balancedShares(kDemo, given);
    ASSERT_TRUE(wanted);
    EXPECT_EQ(std::accumulate(wanted->begin(), wanted->end(), 0), 10000);
    EXPECT_EQ((*wanted)[0], 4500);
    // 5500 shared by 6920: Con 2265 * 5500 / 6920 = 1800.2, NDP 2729.3, ... each within one of
    // its exact part, the remainders going to the largest fractions.
    const PartyShares expected{4500, 1800, 2729, 566, 268, 35, 18, 9, 6, 10, 12, 20, 27};
    EXPECT_EQ(*wanted, expected);
}

TEST(BalancedShares, TiesGoToTheEarlierPartyAndZerosStayZero) {
    PartyShares current{};
    current[1] = 1;
    current[2] = 1;
    current[3] = 1;  // current[4..] are 0: they take nothing
    Given given{};
    given[0] = 9999;  // a rest of 1 for three equal parties: the first of them
    const auto wanted = balancedShares(current, given);
    ASSERT_TRUE(wanted);
    const PartyShares expected{9999, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(*wanted, expected);
}

TEST(BalancedShares, AreNoneWhereTheRestCannotBeGiven) {
    Given tooMuch{};
    tooMuch[0] = 6000;
    tooMuch[1] = 5000;
    EXPECT_FALSE(balancedShares(kDemo, tooMuch));
    Given everyone{};
    everyone.fill(500);  // 6500: nobody is left for the rest
    EXPECT_FALSE(balancedShares(kDemo, everyone));
    PartyShares onlyTheLiberals{};
    onlyTheLiberals[0] = 10000;
    Given liberals{};
    liberals[0] = 4000;  // the others all have 0
    EXPECT_FALSE(balancedShares(onlyTheLiberals, liberals));
    liberals[0] = 10000;  // no rest: nothing to give
    EXPECT_TRUE(balancedShares(onlyTheLiberals, liberals));
}

}  // namespace
