#include "processing/line_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "processing/file_errors.h"
#include "processing/integer_text.h"
#include "processing/system_calls.h"

namespace processing {

namespace {

std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
    static std::atomic<int> counter{0};
    std::string name = "." + target.filename().string() + "." + decimalText(::getpid()) + "-" +
                       decimalText(counter++) + "-" + decimalText(attempt) + ".tmp";
    return target.parent_path() / name;
}

}  // namespace

LineWriter::LineWriter(std::filesystem::path target)
    : target_(std::move(target)), buffer_(std::make_unique_for_overwrite<char[]>(kIoBlockSize)) {
    // A write-protected target is refused as it would be when truncating it in place.
    if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0) {
        throwIoError(errno, FileAccess::Writing, target_);
    }
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        fd_ = SystemCalls::current().open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            throwIoError(errno, FileAccess::Writing, target_);
        }
    }
}

LineWriter::~LineWriter() {
    if (fd_ >= 0) {
        SystemCalls::current().close(fd_);
    }
    if (!temporary_.empty()) {
        SystemCalls::current().unlink(temporary_.c_str());
    }
}

void LineWriter::writeLineThroughFlush(std::string_view line) {
    flush();
    if (line.size() + kLineEnd.size() > kIoBlockSize) {
        writeAll(line.data(), line.size());
        line = {};
    }
    append(line);
    append(kLineEnd);
}

void LineWriter::flush() {
    writeAll(buffer_.get(), used_);
    used_ = 0;
}

void LineWriter::writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = SystemCalls::current().write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        if (written == 0) {
            fail(ENOSPC);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void LineWriter::commit() {
    flush();
    if (SystemCalls::current().fsync(fd_) != 0) {
        fail(errno);
    }
    if (SystemCalls::current().close(std::exchange(fd_, -1)) != 0) {
        fail(errno);
    }
    if (SystemCalls::current().rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
    }
    temporary_.clear();
}

void LineWriter::fail(int errorNumber) {
    throwIoError(errorNumber, FileAccess::Writing, target_);
}

}  // namespace processing
