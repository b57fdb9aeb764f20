/*
 * Serves lines as views into one block buffer, refilled by fill() when begin_ reaches end_. Only a
 * line that crosses a refill is copied, into longLine_. When a CR is the last byte held, skipLf_
 * carries the question of a following LF over to the next block, where atEndOfBlock() settles it.
 */
#include "processing/line_reader.h"

#include <cstring>
#include <utility>

#include "processing/file_errors.h"
#include "processing/io_block.h"
#include "processing/system_calls.h"

namespace processing {

namespace {

constexpr char kEndOfData = 26;

}  // namespace

LineReader::LineReader(std::filesystem::path path)
    : path_(std::move(path)), buffer_(std::make_unique_for_overwrite<char[]>(kIoBlockSize)) {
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
    if (dataEnded_) {
        return false;
    }
    std::size_t count = 0;
    if (const SystemError error =
            SystemCalls::current().read(file_, buffer_.get(), kIoBlockSize, count)) {
        throwIoError(error, FileAccess::Reading, path_);
    }
    end_ = count;
    // Bytes after a Ctrl-Z are cut off and never served; if it is the first byte of the block,
    // fill() returns false at once.
    if (const void* stop = std::memchr(buffer_.get(), kEndOfData, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_.get());
        dataEnded_ = true;
    }
    // Only a read of zero bytes counts as the end of the file; a short read is simply a smaller
    // block.
    if (count == 0) {
        dataEnded_ = true;
    }
    return end_ > 0;
}

bool LineReader::atEndOfBlock() {
    // The loop runs again after dropping an LF because that may have been the block's only byte,
    // and only another fill() can tell whether data follows.
    while (hasBufferedBytes() || fill()) {
        if (!std::exchange(skipLf_, false) || buffer_[begin_] != '\n') {
            return false;
        }
        ++begin_;
    }
    skipLf_ = false;
    return true;
}

std::string_view LineReader::readLineAcrossBlocks() {
    // Besides testing for the end, this drops an LF left over from the previous line, so the
    // search below starts at the line's true first byte.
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
            // The next fill() overwrites the buffer, so this part must be copied first.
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
            // Reading on to look for the LF now would overwrite the bytes that the returned view
            // may point to.
            skipLf_ = true;  // the LF, if any, comes with the next block
        }
        if (!spansBuffers) {
            return {start, length};
        }
        longLine_.append(start, length);
        return longLine_;
    }
    return longLine_;  // the last line of the file, without a line end
}

void LineReader::rewind() {
    if (const SystemError error = SystemCalls::current().rewind(file_)) {
        throwIoError(error, FileAccess::Reading, path_);
    }
    // Emptying the buffer forces a fresh read, and fill() would refuse that read if dataEnded_
    // stayed set.
    begin_ = end_ = 0;
    dataEnded_ = false;
    skipLf_ = false;
}

void LineReader::close() {
    if (file_ == kNoFile) {
        return;
    }
    // The handle is cleared before the result is known, so the destructor doesn't close it again
    // when this throws.
    if (const SystemError error = SystemCalls::current().close(std::exchange(file_, kNoFile))) {
        throwIoError(error, FileAccess::Reading, path_);
    }
}

}  // namespace processing
