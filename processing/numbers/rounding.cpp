#include "processing/numbers/rounding.h"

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

namespace {

// An unsigned 128-bit number as two halves, for the few exact products and quotients the
// program needs; 32-bit targets have no 128-bit integer type.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

Wide wideProduct(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFU;
    const std::uint64_t aLow = a & kLow32;
    const std::uint64_t aHigh = a >> 32U;
    const std::uint64_t bLow = b & kLow32;
    const std::uint64_t bHigh = b >> 32U;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t middle = (lowLow >> 32U) + (highLow & kLow32) + (lowHigh & kLow32);
    return {aHigh * bHigh + (highLow >> 32U) + (lowHigh >> 32U) + (middle >> 32U),
            (middle << 32U) | (lowLow & kLow32)};
}

struct Division {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// Long division, one bit at a time; the quotient must fit in 64 bits (high < divisor).
Division divideWide(Wide dividend, std::uint64_t divisor) {
    std::uint64_t remainder = dividend.high;
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool carry = (remainder >> 63U) != 0;
        remainder = (remainder << 1U) | ((dividend.low >> static_cast<unsigned>(bit)) & 1U);
        quotient <<= 1U;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1U;
        }
    }
    return {quotient, remainder};
}

}  // namespace

std::uint64_t roundedQuotient(std::uint64_t numerator, std::uint64_t multiplier,
                              std::uint64_t denominator) {
    auto [quotient, remainder] = divideWide(wideProduct(numerator, multiplier), denominator);
    // Compare the remainder with half the denominator without overflowing.
    const std::uint64_t rest = denominator - remainder;
    if (remainder > rest || (remainder == rest && (quotient & 1U) != 0)) {
        ++quotient;
    }
    return quotient;
}

}  // namespace processing
