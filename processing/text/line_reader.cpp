/*
 * Serves lines from one buffer that fill() overwrites block by block, so a view into it lasts only
 * until the next fill. fill() puts a CR behind the data and rebuilds the CR mask that the header's
 * fast path walks; readLineAcrossBlocks() takes the lines that path cannot finish. These paths
 * share begin_, end_, skipLf_ and the mask, so code that moves begin_ must either restart the mask
 * or leave the buffer empty. A CR at the end of a block sets skipLf_, which atEndOfBlock() settles
 * once the next byte is there.
 */
#include "processing/text/line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "processing/files/file_errors.h"
#include "processing/files/io_block.h"
#include "processing/files/system_calls.h"

namespace processing {

namespace {

constexpr char kEndOfData = 26;

}  // namespace

LineReader::LineReader(std::filesystem::path path)
    // Zeroed once, so that the bytes a mask reads past the sentinel are never uninitialised.
    : path_(std::move(path)), buffer_(std::make_unique<char[]>(kIoBlockSize + kMaskBytes)) {
    if (const SystemError error = SystemCalls::current().openForReading(path_, file_)) {
        throwIoError(error, FileAccess::Reading, path_);
    }
}

LineReader::~LineReader() {
    if (file_ != kNoFile) {
        SystemCalls::current().close(file_);
    }
}

bool LineReader::fill() {
    begin_ = end_ = 0;
    blockStart_ = nextRead_;
    const std::uint64_t wanted = std::min<std::uint64_t>(kIoBlockSize, stop_ - nextRead_);
    if (!dataEnded_ && wanted > 0) {
        std::size_t count = 0;
        if (const SystemError error = SystemCalls::current().read(
                file_, buffer_.get(), static_cast<std::size_t>(wanted), count)) {
            throwIoError(error, FileAccess::Reading, path_);
        }
        nextRead_ += count;
        end_ = count;
        if (onEachBlock_) {
            onEachBlock_();
        }
        // The first mark cuts the data: after "ab", byte 26 and "c", end_ becomes 2, and
        // dataEnded_ keeps later fills from reading on.
        if (const void* stop = std::memchr(buffer_.get(), kEndOfData, end_)) {
            end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.get());
            dataEnded_ = endOfDataMark_ = true;
        }
    }
    if (end_ == 0) {
        dataEnded_ = true;
    }
    // The buffer is kMaskBytes longer than a block, so this index is valid even when the block is
    // full.
    buffer_[end_] = '\r';
    startMaskAtBegin();
    return end_ > 0;
}

void LineReader::startMaskAtBegin() {
    // With begin_ at 70 the mask starts at 64, and shifting by 6 right and back left clears the
    // CRs of bytes 64 to 69, which are already passed.
    maskStart_ = begin_ - begin_ % kMaskBytes;
    crMask_ = carriageReturnMask(buffer_.get() + maskStart_) >> (begin_ - maskStart_)
                                                                    << (begin_ - maskStart_);
}

bool LineReader::atEndOfBlock() {
    while (hasBufferedBytes() || fill()) {
        // The flag is cleared at the first byte looked at, so at most one LF is dropped. The loop
        // goes round again only when that LF was the last buffered byte; a file ending in it then
        // reports its end, not one more empty line.
        if (!std::exchange(skipLf_, false) || buffer_[begin_] != '\n') {
            return false;
        }
        ++begin_;
        startMaskAtBegin();
    }
    skipLf_ = false;
    return true;
}

std::string_view LineReader::readLineAcrossBlocks() {
    if (atEnd()) {
        return {};
    }
    bool spansBuffers = false;
    longLine_.clear();
    while (hasBufferedBytes() || fill()) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', available));
        if (cr == nullptr) {
            // Copied out because the next fill() overwrites these bytes.
            longLine_.append(start, available);
            spansBuffers = true;
            begin_ = end_;
            continue;
        }
        const auto length = static_cast<std::size_t>(cr - start);
        begin_ += length + 1;
        if (hasBufferedBytes()) {
            if (buffer_[begin_] == '\n') {
                ++begin_;
            }
        } else {
            skipLf_ = true;  // the LF, if any, comes with the next block
        }
        startMaskAtBegin();
        if (!spansBuffers) {
            return {start, length};
        }
        longLine_.append(start, length);
        return paddedLongLine();
    }
    return paddedLongLine();  // the last line of the file, without a line end
}

std::string_view LineReader::paddedLongLine() {
    const std::size_t length = longLine_.size();
    // The length is taken before padding and the pointer after it, since append() may move the
    // string.
    longLine_.append(kReadablePastLine, '\0');
    return {longLine_.data(), length};
}

std::uint64_t LineReader::skipAndCountLines() {
    // Every CR ends one line. Bytes after the last line end make one more line; an LF right
    // after a CR is part of the line end, also when the two lie in different blocks.
    std::uint64_t lines = 0;
    bool unendedLine = false;
    while (!atEnd()) {
        const char* start = buffer_.get() + begin_;
        const std::size_t size = end_ - begin_;
        const std::uint64_t carriageReturns = countCarriageReturns(start, size);
        lines += carriageReturns;
        if (carriageReturns == 0) {
            unendedLine = true;
        } else {
            // Stops inside the block, because the count above found at least one CR.
            std::size_t lastCr = size - 1;
            while (start[lastCr] != '\r') {
                --lastCr;
            }
            const std::size_t after = size - 1 - lastCr;
            // After the last CR, "\n" alone leaves nothing (1 > 1 is false), while "\nb" (2 > 1)
            // or "b" (1 > 0) begins another line.
            unendedLine = after > (after > 0 && start[lastCr + 1] == '\n' ? 1U : 0U);
            skipLf_ = after == 0;
        }
        begin_ = end_;
    }
    return lines + (unendedLine ? 1 : 0);
}

void LineReader::startAt(std::uint64_t offset) {
    if (const SystemError error = SystemCalls::current().seek(file_, offset)) {
        throwIoError(error, FileAccess::Reading, path_);
    }
    // An empty buffer sends the next read through fill(), which rebuilds the mask. stop_ keeps its
    // value.
    begin_ = end_ = 0;
    blockStart_ = nextRead_ = offset;
    dataEnded_ = endOfDataMark_ = false;
    skipLf_ = false;
    crMask_ = 0;
    maskStart_ = 0;
}

std::uint64_t LineReader::fileSize() {
    std::uint64_t bytes = 0;
    if (const SystemError error = SystemCalls::current().size(file_, bytes)) {
        throwIoError(error, FileAccess::Reading, path_);
    }
    return bytes;
}

std::uint64_t LineReader::position() {
    atEnd();  // takes in an LF left over from the last line end
    return blockStart_ + begin_;
}

void LineReader::close() {
    if (file_ == kNoFile) {
        return;
    }
    // The handle is given up before the result is known, so the destructor does not close it again
    // after a throw.
    if (const SystemError error = SystemCalls::current().close(std::exchange(file_, kNoFile))) {
        throwIoError(error, FileAccess::Reading, path_);
    }
}

}  // namespace processing
