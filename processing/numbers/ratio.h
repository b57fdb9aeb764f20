#pragma once

#include <cstdint>

namespace processing {

// The factor by which a party's counts are multiplied: new share / old share. A party whose old
// share is below 1 takes its new share itself, except that a share left as it was (0 and 0)
// keeps the party's counts unchanged instead of wiping them out.
double partyRatio(std::int32_t oldShare, std::int32_t newShare);

// count × ratio, formed in extended precision and rounded half to even.
std::int64_t rescaleCount(std::int32_t count, double ratio);

}  // namespace processing
