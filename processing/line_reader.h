#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "processing/system_calls.h"

namespace processing {

// The first CR in [begin, end), or nullptr. Lines are short (a vote count, a name), so a word at
// a time inline beats a call to memchr.
inline const char* findCarriageReturn(const char* begin, const char* end) {
    static_assert(std::endian::native == std::endian::little,
                  "the word search reads little-endian");
    constexpr std::uint64_t kOnes = 0x0101010101010101U;
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    constexpr std::uint64_t kCarriageReturns = kOnes * '\r';
    const char* p = begin;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word ^= kCarriageReturns;  // a CR byte becomes 0
        // The lowest high bit set marks the first zero byte.
        const std::uint64_t zeroBytes = (word - kOnes) & ~word & kHighBits;
        if (zeroBytes != 0) {
            return p + (__builtin_ctzll(zeroBytes) >> 3);
        }
    }
    return static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
}

// Reads a data file line by line through a large buffer, never holding the whole file.
//
// A line ends at CR; an LF right after that CR belongs to the line end, while an LF anywhere
// else is an ordinary byte. Byte 26 (Ctrl-Z) ends the data. A line end at the very end of the
// file adds no empty line, and reading at the end yields an empty line.
class LineReader {
  public:
    // Opens the file for reading; throws EInOutError when it cannot.
    explicit LineReader(std::filesystem::path path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool atEnd() { return (hasBufferedBytes() && !skipLf_) ? false : atEndOfBlock(); }

    // The next line without its line end. The view stays valid until the next call.
    std::string_view readLine() {
        // Most lines end, with their line end, inside the buffer.
        if (hasBufferedBytes() && !skipLf_) {
            const char* start = buffer_.get() + begin_;
            const std::size_t available = end_ - begin_;
            const char* cr = findCarriageReturn(start, start + available);
            if (cr != nullptr && cr + 1 < start + available) {
                const auto length = static_cast<std::size_t>(cr - start);
                begin_ += length + (cr[1] == '\n' ? 2 : 1);
                return {start, length};
            }
        }
        return readLineAcrossBlocks();
    }

    // Starts reading again at the first byte of the file.
    void rewind();

    // Closes the file; throws EInOutError when closing fails.
    void close();

  private:
    bool atEndOfBlock();
    std::string_view readLineAcrossBlocks();
    bool fill();
    bool hasBufferedBytes() const { return begin_ < end_; }

    std::filesystem::path path_;
    FileHandle file_ = kNoFile;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool dataEnded_ = false;  // the file's end or a Ctrl-Z has been read into the buffer
    bool skipLf_ = false;     // the last line ended with a CR at the end of the buffer
    std::string longLine_;    // a line that runs across a buffer boundary
};

}  // namespace processing
