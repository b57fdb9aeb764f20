#pragma once

#include <cstdint>

namespace processing {

// Rounds to the nearest integer, a value exactly halfway going to the even neighbour.
// Throws EInvalidOp for a value outside the signed 64-bit range (or not a number).
std::int64_t roundHalfEven(long double value);

// numerator × multiplier / denominator, rounded half to even, computed exactly in integers:
// the product cannot overflow and every tie is decided as the true quotient decides it.
// The denominator must be positive and the quotient must fit in 64 bits.
std::uint64_t roundedQuotient(std::uint64_t numerator, std::uint64_t multiplier,
                              std::uint64_t denominator);

}  // namespace processing
