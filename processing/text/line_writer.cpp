#include "processing/text/line_writer.h"

#include <atomic>
#include <string>
#include <utility>

#include "processing/errors.h"
#include "processing/files/file_errors.h"
#include "processing/text/integer_text.h"

namespace processing {

namespace {

constexpr int kNameAttempts = 100;

std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
    static std::atomic<int> counter{0};
    std::string name = "." + target.filename().string() + "." +
                       decimalText(SystemCalls::processId()) + "-" + decimalText(counter++) + "-" +
                       decimalText(attempt) + ".tmp";
    return target.parent_path() / name;
}

}  // namespace

LineWriter::LineWriter(std::filesystem::path target) : target_(std::move(target)) {
    SystemCalls& calls = SystemCalls::current();
    if (const SystemError error = calls.checkReplaceable(target_)) {
        fail(error);
    }
    for (int attempt = 0; file_ == kNoFile; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        const SystemError error = calls.createNew(temporary_, file_);
        if (error != 0 && (!SystemCalls::alreadyExists(error) || attempt == kNameAttempts)) {
            temporary_.clear();
            fail(error);
        }
    }
    if (const SystemError error = calls.keepAttributes(target_, file_)) {
        discard();  // no destructor runs for an object whose constructor throws
        fail(error);
    }
    calls.dropCachedContents(target_);
    try {
        thread_ = std::make_unique<WriterThread>(file_);
    } catch (...) {
        discard();  // as above: a thread the system would not start
        throw;
    }
    block_ = thread_->freeBlock();
}

LineWriter::~LineWriter() {
    discard();
}

void LineWriter::discard() {
    thread_.reset();
    if (file_ != kNoFile) {
        SystemCalls::current().close(std::exchange(file_, kNoFile));
    }
    if (!temporary_.empty()) {
        SystemCalls::current().remove(temporary_);
        temporary_.clear();
    }
}

void LineWriter::writeLineAcrossBlocks(std::string_view line) {
    writeAcrossBlocks(line);
    writeAcrossBlocks(kLineEnd);
}

void LineWriter::writeAcrossBlocks(std::string_view bytes) {
    while (bytes.size() > kIoBlockSize - used_) {
        const std::size_t part = kIoBlockSize - used_;
        append(bytes.substr(0, part));
        bytes.remove_prefix(part);
        queueBlock();
    }
    append(bytes);
}

void LineWriter::queueBlock() {
    thread_->queue(std::exchange(block_, nullptr), std::exchange(used_, 0));
    raiseWriteFailure();
    block_ = thread_->freeBlock();
}

void LineWriter::raiseWriteFailure() {
    if (thread_->failed()) {
        if (thread_->error() == 0) {
            throw EInOutError(io_code::kDiskFull, target_, true);  // a write that wrote nothing
        }
        fail(thread_->error());
    }
}

void LineWriter::commit() {
    thread_->queue(std::exchange(block_, nullptr), std::exchange(used_, 0));
    thread_->finish();
    raiseWriteFailure();
    thread_.reset();
    SystemCalls& calls = SystemCalls::current();
    if (const SystemError error = calls.flush(file_)) {
        fail(error);
    }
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
