#pragma once

#include <algorithm>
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

// The mask of the bytes equal to `byte` among the 64 at `p`, eight bytes at a time with plain
// integer arithmetic.
inline std::uint64_t byteMaskPortable(const char* p, char byte) {
    static_assert(std::endian::native == std::endian::little, "bit i is byte i of the word");
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kLow7Bits = 0x7F7F7F7F7F7F7F7FU;
    constexpr std::uint64_t kGatherHighBits = 0x0102040810204080U;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
    std::uint64_t mask = 0;
    for (std::size_t offset = 0; offset < kMaskBytes; offset += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + offset, sizeof word);
        word ^= pattern;  // the bytes sought become 0
        // Exactly the zero bytes get their high bit set (no borrow runs between bytes).
        const std::uint64_t zeroBytes = ~(((word & kLow7Bits) + kLow7Bits) | word | kLow7Bits);
        // Gathers the eight high bits into the top byte, byte 0's bit lowest.
        mask |= ((zeroBytes >> 7) * kGatherHighBits >> 56) << offset;
    }
    return mask;
}

inline std::uint64_t byteMask(const char* p, char byte) {
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8(byte);
    std::uint64_t mask = 0;
    for (std::size_t offset = 0; offset < kMaskBytes; offset += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offset));
        const auto bits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
        mask |= std::uint64_t{bits} << offset;
    }
    return mask;
#else
    return byteMaskPortable(p, byte);
#endif
}

inline std::uint64_t carriageReturnMask(const char* p) {
    return byteMask(p, '\r');
}

// The positions of the CRs in [p, p + size), in order, found 64 bytes at a time. Reads up to 63
// bytes past the end, which the caller's buffer must hold.
class CarriageReturnWalk {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    CarriageReturnWalk(const char* p, std::size_t size)
        : p_(p), size_(size), mask_(size > 0 ? carriageReturnMask(p) : 0) {}

    // The next CR's offset from p, or kNone when there is none before the end.
    std::size_t next() {
        while (mask_ == 0) {
            base_ += kMaskBytes;
            if (base_ >= size_) {
                return kNone;
            }
            mask_ = carriageReturnMask(p_ + base_);
        }
        const std::size_t position = base_ + static_cast<std::size_t>(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        return position < size_ ? position : kNone;
    }

  private:
    const char* p_;
    std::size_t size_;
    std::size_t base_ = 0;
    std::uint64_t mask_;
};

// The number of CR bytes in [begin, begin + size), 64 at a time with plain integer arithmetic.
// Reads up to 63 bytes past the end, which the caller's buffer must hold.
inline std::uint64_t countCarriageReturnsPortable(const char* begin, std::size_t size) {
    std::uint64_t count = 0;
    std::size_t offset = 0;
    for (; size - offset >= kMaskBytes; offset += kMaskBytes) {
        count += static_cast<std::uint64_t>(std::popcount(byteMaskPortable(begin + offset, '\r')));
    }
    if (offset < size) {
        const std::uint64_t inside = (std::uint64_t{1} << (size - offset)) - 1;
        count += static_cast<std::uint64_t>(
            std::popcount(byteMaskPortable(begin + offset, '\r') & inside));
    }
    return count;
}

// The same; with SSE2 it reads nothing past the end.
inline std::uint64_t countCarriageReturns(const char* begin, std::size_t size) {
#ifdef __SSE2__
    // Each compare gives -1 in the bytes that are CRs: subtracting it counts them in 16 byte
    // lanes, which are added up before any can pass 255.
    const __m128i carriageReturns = _mm_set1_epi8('\r');
    constexpr std::size_t kLaneLimit = std::size_t{255} * 16;
    std::uint64_t count = 0;
    std::size_t offset = 0;
    while (size - offset >= 16) {
        const std::size_t stretchEnd =
            offset + std::min(kLaneLimit, (size - offset) & ~std::size_t{15});
        __m128i lanes = _mm_setzero_si128();
        for (; offset < stretchEnd; offset += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + offset));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, carriageReturns));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::uint64_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
    for (; offset < size; ++offset) {
        count += begin[offset] == '\r' ? 1U : 0U;
    }
    return count;
#else
    return countCarriageReturnsPortable(begin, size);
#endif
}

}  // namespace processing
