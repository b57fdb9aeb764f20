#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "processing/files/system_calls.h"
#include "processing/text/line_ends.h"

namespace processing {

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

    // The next line without its line end. The view stays valid until the next call, and at
    // least kReadablePastLine readable bytes follow it (unless it is the empty line read at the
    // end), so that a vote line can be read as one word.
    std::string_view readLine() {
        if (const BufferedLine line = readBufferedLine(); line.text.data() != nullptr) {
            return line.text;
        }
        return readLineAcrossBlocks();
    }

    // A line that lies whole in the buffer, with its line end right after it.
    struct BufferedLine {
        std::string_view text;
        std::string_view withLineEnd;
    };

    // The next line when it and its line end lie in the buffer, as most lines do; else reads
    // nothing and returns views without data. Either way it never reads from the file, so the
    // bytes of earlier lines in the buffer stay where they are.
    BufferedLine readBufferedLine() {
        // The first CR at or after begin_ is the lowest bit of the current mask, or of a later
        // one. The sentinel CR at end_ stops the walk at the end of the buffered bytes.
        if (hasBufferedBytes() && !skipLf_) {
            while (crMask_ == 0) {
                maskStart_ += kMaskBytes;
                crMask_ = carriageReturnMask(buffer_.get() + maskStart_);
            }
            const std::size_t cr = maskStart_ + static_cast<std::size_t>(std::countr_zero(crMask_));
            if (cr + 1 < end_) {
                crMask_ &= crMask_ - 1;
                const char* start = buffer_.get() + begin_;
                const std::size_t lineEnd = cr + (buffer_[cr + 1] == '\n' ? 2 : 1);
                const BufferedLine line{{start, cr - begin_}, {start, lineEnd - begin_}};
                begin_ = lineEnd;
                return line;
            }
        }
        return {};
    }

    // The buffered bytes not read yet, for a pass to scan in place; empty when the next byte
    // may be the LF of the last line's end. At least 63 readable bytes follow the view.
    std::string_view bufferedBytes() const {
        if (skipLf_) {
            return {};
        }
        return {buffer_.get() + begin_, end_ - begin_};
    }

    // Moves past the first `count` bytes of bufferedBytes(), which must end just after a line
    // end.
    void skipBuffered(std::size_t count) {
        begin_ += count;
        startMaskAtBegin();
    }

    // Whether atEnd() or readLine() may read from the file, which moves the buffer's bytes.
    bool mayReadFile() const { return !hasBufferedBytes() || skipLf_; }

    // Reads the remaining lines without returning them and says how many there were.
    std::uint64_t skipAndCountLines();

    // Starts reading again at the first byte of the file.
    void rewind() { startAt(0); }

    // Starts reading at byte `offset` of the file, as though the file began there.
    void startAt(std::uint64_t offset);

    // Makes the data end at byte `offset` of the file, as though the file ended there.
    void stopAt(std::uint64_t offset) { stop_ = offset; }

    // The file's size in bytes.
    std::uint64_t fileSize();

    // The offset in the file of the next line to be read.
    std::uint64_t position();

    // Whether the data ended at a Ctrl-Z rather than at the end of the file or at stopAt().
    bool endedAtEndOfDataMark() const { return endOfDataMark_; }

    // Closes the file; throws EInOutError when closing fails.
    void close();

    // Has `callback` called after each block read from the file.
    void onEachBlock(std::function<void()> callback) { onEachBlock_ = std::move(callback); }

    static constexpr std::size_t kReadablePastLine = 8;

  private:
    bool atEndOfBlock();
    std::string_view readLineAcrossBlocks();
    std::string_view paddedLongLine();
    bool fill();
    bool hasBufferedBytes() const { return begin_ < end_; }
    // Points the mask walk at begin_, after begin_ moved other than by readLine's fast path.
    void startMaskAtBegin();

    std::filesystem::path path_;
    FileHandle file_ = kNoFile;
    std::unique_ptr<char[]> buffer_;  // a block, a sentinel CR and room for a last mask
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t maskStart_ = 0;     // the 64 bytes crMask_ covers, a multiple of 64
    std::uint64_t crMask_ = 0;      // the CRs there at or after begin_
    std::uint64_t blockStart_ = 0;  // the offset in the file of the buffer's first byte
    std::uint64_t nextRead_ = 0;    // the offset in the file of the next byte to read
    std::uint64_t stop_ = std::numeric_limits<std::uint64_t>::max();
    bool dataEnded_ = false;  // the file's end, stop_ or a Ctrl-Z has been read into the buffer
    bool endOfDataMark_ = false;
    bool skipLf_ = false;   // the last line ended with a CR at the end of the buffer
    std::string longLine_;  // a line that runs across a buffer boundary, and kReadablePastLine more
    std::function<void()> onEachBlock_;
};

}  // namespace processing
