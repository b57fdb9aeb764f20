#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace processing {

// Line ends are found 64 bytes at a time: a mask with bit i set where byte i is a CR. Walking
// the set bits of one mask finds every line end of those 64 bytes in a few instructions each.
inline constexpr std::size_t kMaskBytes = 64;

// The mask of the 64 bytes at `p`, eight bytes at a time with plain integer arithmetic.
inline std::uint64_t carriageReturnMaskPortable(const char* p) {
    static_assert(std::endian::native == std::endian::little, "bit i is byte i of the word");
    constexpr std::uint64_t kLow7Bits = 0x7F7F7F7F7F7F7F7FU;
    constexpr std::uint64_t kCarriageReturns = 0x0D0D0D0D0D0D0D0DU;
    constexpr std::uint64_t kGatherHighBits = 0x0102040810204080U;
    std::uint64_t mask = 0;
    for (std::size_t offset = 0; offset < kMaskBytes; offset += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + offset, sizeof word);
        word ^= kCarriageReturns;  // a CR byte becomes 0
        // Exactly the zero bytes get their high bit set (no borrow runs between bytes).
        const std::uint64_t zeroBytes = ~(((word & kLow7Bits) + kLow7Bits) | word | kLow7Bits);
        // Gathers the eight high bits into the top byte, byte 0's bit lowest.
        mask |= ((zeroBytes >> 7) * kGatherHighBits >> 56) << offset;
    }
    return mask;
}

inline std::uint64_t carriageReturnMask(const char* p) {
#ifdef __SSE2__
    const __m128i carriageReturns = _mm_set1_epi8('\r');
    std::uint64_t mask = 0;
    for (std::size_t offset = 0; offset < kMaskBytes; offset += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
        const auto bits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriageReturns)));
        mask |= std::uint64_t{bits} << offset;
    }
    return mask;
#else
    return carriageReturnMaskPortable(p);
#endif
}

// The number of CR bytes in [begin, begin + size); reads up to 63 bytes past the end, which the
// caller's buffer must hold.
inline std::uint64_t countCarriageReturns(const char* begin, std::size_t size) {
    std::uint64_t count = 0;
    std::size_t offset = 0;
    for (; size - offset >= kMaskBytes; offset += kMaskBytes) {
        count += static_cast<std::uint64_t>(std::popcount(carriageReturnMask(begin + offset)));
    }
    if (offset < size) {
        const std::uint64_t inside = (std::uint64_t{1} << (size - offset)) - 1;
        count +=
            static_cast<std::uint64_t>(std::popcount(carriageReturnMask(begin + offset) & inside));
    }
    return count;
}

}  // namespace processing
