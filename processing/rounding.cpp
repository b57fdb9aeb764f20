#include "processing/rounding.h"

#include <cmath>

#include "processing/errors.h"

namespace processing {

std::int64_t roundHalfEven(long double value) {
    // The default rounding mode of the floating-point unit is to nearest, ties to even.
    const long double rounded = std::nearbyint(value);
    constexpr long double kLimit = 9223372036854775808.0L;  // 2^63, exact in long double
    if (!(rounded >= -kLimit && rounded < kLimit)) {
        throw EInvalidOp();
    }
    return static_cast<std::int64_t>(rounded);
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
