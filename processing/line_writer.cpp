/*
 * Collects lines in a buffer and writes them to a temporary file that replaces the target only in
 * commit(). The constructor checks the target, creates the file and copies attributes before any
 * line is accepted. While temporary_ holds a name, discard() removes that file, so a failure at
 * any step of commit() leaves the cleanup to the destructor.
 */
#include "processing/line_writer.h"

#include <atomic>
#include <string>
#include <utility>

#include "processing/errors.h"
#include "processing/file_errors.h"
#include "processing/integer_text.h"

namespace processing {

namespace {

constexpr int kNameAttempts = 100;

std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
    // The process number keeps processes apart and the atomic counter keeps writers within one
    // apart, even on different threads. For "votes.txt" in process 412 the first name is
    // ".votes.txt.412-0-0.tmp".
    static std::atomic<int> counter{0};
    std::string name = "." + target.filename().string() + "." +
                       decimalText(SystemCalls::processId()) + "-" + decimalText(counter++) + "-" +
                       decimalText(attempt) + ".tmp";
    // The same folder as the target, so that the final rename needn't cross file systems.
    return target.parent_path() / name;
}

}  // namespace

LineWriter::LineWriter(std::filesystem::path target)
    : target_(std::move(target)), buffer_(std::make_unique_for_overwrite<char[]>(kIoBlockSize)) {
    SystemCalls& calls = SystemCalls::current();
    if (const SystemError error = calls.checkReplaceable(target_)) {
        fail(error);
    }
    for (int attempt = 0; file_ == kNoFile; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        const SystemError error = calls.createNew(temporary_, file_);
        // Only a name already taken is worth another try; other errors would come back with any
        // name.
        if (error != 0 && (!SystemCalls::alreadyExists(error) || attempt == kNameAttempts)) {
            temporary_.clear();
            fail(error);
        }
    }
    if (const SystemError error = calls.keepAttributes(target_, file_)) {
        discard();  // no destructor runs for an object whose constructor throws
        fail(error);
    }
}

LineWriter::~LineWriter() {
    discard();
}

void LineWriter::discard() {
    if (file_ != kNoFile) {
        SystemCalls::current().close(std::exchange(file_, kNoFile));
    }
    if (!temporary_.empty()) {
        SystemCalls::current().remove(temporary_);
        temporary_.clear();
    }
}

void LineWriter::writeLineThroughFlush(std::string_view line) {
    // Earlier lines must go out first, or a long line written directly below would overtake them.
    flush();
    // A line that can't fit even an empty buffer with its line end is written directly; only its
    // CR LF then goes through the buffer.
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
        std::size_t written = 0;
        if (const SystemError error = SystemCalls::current().write(file_, data, size, written)) {
            fail(error);
        }
        // A write that takes nothing and reports no error would otherwise repeat forever.
        if (written == 0) {
            throw EInOutError(io_code::kDiskFull);
        }
        data += written;
        size -= written;
    }
}

void LineWriter::commit() {
    flush();
    SystemCalls& calls = SystemCalls::current();
    // The data is flushed before the rename, so the target's name isn't given to a file whose
    // contents are still pending.
    if (const SystemError error = calls.flush(file_)) {
        fail(error);
    }
    // The handle is given up even if closing fails, so discard() won't close it twice.
    if (const SystemError error = calls.close(std::exchange(file_, kNoFile))) {
        fail(error);
    }
    if (const SystemError error = calls.replace(temporary_, target_)) {
        fail(error);
    }
    temporary_.clear();
}

void LineWriter::fail(SystemError error) {
    throwIoError(error, FileAccess::Writing, target_);
}

}  // namespace processing
