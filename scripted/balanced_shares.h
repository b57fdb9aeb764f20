#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "processing/passes.h"

// The wanted shares of rescale --balance: the parties given a share keep it, and the others share
// the rest of 10000 in proportion to their current shares (largest remainder, ties to the
// earlier party in the roster), so that the wanted shares add up to exactly 10000. A party left
// to balance whose current share is 0 stays at 0. None where the given shares exceed 10000, or
// where they leave a rest that no party with a current share above 0 is left to take.
std::optional<processing::PartyShares> balancedShares(
    const processing::PartyShares& current,
    const std::array<std::optional<std::int32_t>, processing::kPartyCount>& given);
