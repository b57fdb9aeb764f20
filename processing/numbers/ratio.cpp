#include "processing/numbers/ratio.h"

#include "processing/numbers/rounding.h"

namespace processing {

// The quotients and products are formed in the x87 extended format (64-bit significand), which
// is long double with GCC and Clang on x86. Where long double is another format (only a double
// with MSVC, a 113-bit quad on ARM64 Linux), a ratio can differ in its last bit and a product
// that lies within a hair of a half can round to the other neighbour.

double partyRatio(std::int32_t currentShare, std::int32_t wantedShare) {
    if (currentShare < 1) {
        return currentShare == wantedShare ? 1.0 : static_cast<double>(wantedShare);
    }
    return static_cast<double>(static_cast<long double>(wantedShare) / currentShare);
}

std::int64_t rescaleCount(std::int32_t count, double ratio) {
    if (ratio == 1.0) {
        return count;  // exact, and most parties keep their share
    }
    return roundHalfEven(static_cast<long double>(count) * ratio);
}

}  // namespace processing
