#pragma once

#include <cstdint>

namespace processing {

// The factor by which a party's counts are multiplied: wanted share / current share. A party whose
// current share is below 1 takes its wanted share itself, except that a share left as it was (0
// and 0) keeps the party's counts unchanged instead of wiping them out.
double partyRatio(std::int32_t currentShare, std::int32_t wantedShare);

// count × ratio, formed in extended precision and rounded half to even.
std::int64_t rescaleCount(std::int32_t count, double ratio);

}  // namespace processing
