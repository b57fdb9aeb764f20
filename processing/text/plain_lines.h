#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "processing/text/line_ends.h"

namespace processing {

// A stretch of whole lines at the start of some bytes.
struct LineRun {
    std::size_t bytes;  // from the first line's start to the last line's end, its CR LF included
    std::uint64_t lines;
};

// The longest run of plain lines at the start of [p, p + size): lines that end with CR LF and
// whose first byte is neither "/" nor CR. No plain line is empty, a comment line or a marker
// line, so a pass can take a whole run as it is without looking at its lines one by one.
// Works 64 bytes at a time on masks of the CR, LF and "/" bytes, and reads up to 63 bytes past
// the end, which the caller's buffer must hold. Every CR of such a run ends one of its lines, so
// the lines are counted as its CRs.
inline LineRun plainLines(const char* p, std::size_t size) {
    std::size_t lastStart = 0;  // of the last line seen to begin
    std::uint64_t starts = 1;   // bit i: a line begins at byte i of the current 64
    for (std::size_t base = 0;; base += kMaskBytes) {
        const char* chunk = p + base;
        const std::size_t remaining = base < size ? size - base : 0;
        const bool whole = remaining >= kMaskBytes;
        const std::uint64_t inside =
            whole ? ~std::uint64_t{0} : (std::uint64_t{1} << remaining) - 1;
        std::uint64_t carriageReturns = 0;
        std::uint64_t special = 0;  // bytes a plain line cannot begin with
        std::uint64_t lineFeeds = 0;
        if (remaining > 0) {
            carriageReturns = carriageReturnMask(chunk) & inside;
            special = (carriageReturns | byteMask(chunk, '/')) & inside;
            lineFeeds = byteMask(chunk, '\n') & inside;
        }
        const bool lineFeedAfter = remaining > kMaskBytes && chunk[kMaskBytes] == '\n';
        const std::uint64_t lineEnds =
            carriageReturns & ((lineFeeds >> 1) | ((lineFeedAfter ? std::uint64_t{1} : 0U) << 63));
        starts |= lineEnds << 2;
        const std::uint64_t loneCarriageReturns = carriageReturns & ~lineEnds;
        const std::uint64_t badStarts = starts & (special | ~inside);
        if ((badStarts | loneCarriageReturns) != 0) {
            // The run ends at a bad line start, or at the start of the line a lone CR ends.
            std::size_t end = 0;
            const int firstBad = badStarts != 0 ? std::countr_zero(badStarts) : 64;
            const int firstLone =
                loneCarriageReturns != 0 ? std::countr_zero(loneCarriageReturns) : 64;
            if (firstBad <= firstLone) {
                end = base + static_cast<std::size_t>(firstBad);
            } else {
                const std::uint64_t startsBefore =
                    starts &
                    (firstLone == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << firstLone) - 1);
                end = startsBefore != 0
                          ? base + static_cast<std::size_t>(63 - std::countl_zero(startsBefore))
                          : lastStart;
            }
            return {end, countCarriageReturns(p, end)};
        }
        if (starts != 0) {
            lastStart = base + static_cast<std::size_t>(63 - std::countl_zero(starts));
        }
        if (!whole) {
            return {lastStart, countCarriageReturns(p, lastStart)};  // the data ends in a line
        }
        starts = lineEnds >> 62;  // the lines that begin in the next 64 bytes
    }
}

}  // namespace processing
