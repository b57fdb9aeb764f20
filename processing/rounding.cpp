#include "processing/rounding.h"

#include <cmath>

#include "processing/errors.h"

namespace processing {

std::int64_t roundHalfEven(long double value) {
    // The floating-point unit rounds to nearest, ties to even, as it does by default. rint and
    // llrint round in that mode without the costly saving and restoring of the unit's state
    // that nearbyint and a plain cast to an integer go through.
    const long double rounded = std::rint(value);
    constexpr long double kLimit = 9223372036854775808.0L;  // 2^63, exact in long double
    if (!(rounded >= -kLimit && rounded < kLimit)) {
        throw EInvalidOp();
    }
    return std::llrint(rounded);
}

std::uint64_t roundedQuotient(std::uint64_t numerator, std::uint64_t multiplier,
                              std::uint64_t denominator) {
    const unsigned __int128 product = static_cast<unsigned __int128>(numerator) * multiplier;
    auto quotient = static_cast<std::uint64_t>(product / denominator);
    const auto remainder = static_cast<std::uint64_t>(product % denominator);
    // Compare the remainder with half the denominator without overflowing.
    const std::uint64_t rest = denominator - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1U) != 0)) {
        ++quotient;
    }
    return quotient;
}

}  // namespace processing
