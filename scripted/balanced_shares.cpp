/*
 * Splits what the given shares leave of 10000 by whole-number division, then hands out the units
 * lost to rounding down. The first loop sums the given shares and the weights of the other
 * parties, a negative current share weighing 0.
 */
#include "balanced_shares.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::int64_t kWholeVote = 10000;

}  // namespace

std::optional<processing::PartyShares> balancedShares(
    const processing::PartyShares& current,
    const std::array<std::optional<std::int32_t>, processing::kPartyCount>& given) {
    using processing::kPartyCount;
    processing::PartyShares wanted{};
    std::int64_t givenTotal = 0;
    std::int64_t weights = 0;  // of the parties left to balance
    for (int party = 0; party < kPartyCount; ++party) {
        if (given[party]) {
            wanted[party] = *given[party];
            givenTotal += *given[party];
        } else {
            weights += std::max(current[party], 0);
        }
    }
    const std::int64_t rest = kWholeVote - givenTotal;
    if (rest < 0 || (rest > 0 && weights == 0)) {
        return std::nullopt;
    }
    // Each party's whole part of the rest, then one more for the largest remainders.
    std::array<std::int64_t, kPartyCount> remainders{};
    std::int64_t shared = 0;
    for (int party = 0; party < kPartyCount; ++party) {
        // Weights of 0 get this far only with a rest of 0; skipping them avoids a division by
        // zero.
        if (given[party] || weights == 0) {
            continue;
        }
        const std::int64_t part = rest * std::max(current[party], 0);
        wanted[party] = static_cast<std::int32_t>(part / weights);
        remainders[party] = part % weights;
        shared += wanted[party];
    }
    std::array<int, kPartyCount> order{};
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](int a, int b) { return remainders[a] > remainders[b]; });
    // Three equal parties sharing 10000 get 3333 each, and the unit left goes to the earliest. The
    // remainders add up to left * weights and each is below weights, so more than `left` of them
    // are above 0: no given party and none of weight 0 gains a unit.
    for (int left = static_cast<int>(rest - shared), at = 0; left > 0; --left, ++at) {
        ++wanted[order[at]];
    }
    return wanted;
}
