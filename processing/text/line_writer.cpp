#include "processing/text/line_writer.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "processing/errors.h"
#include "processing/files/file_errors.h"
#include "processing/text/integer_text.h"

namespace processing {

namespace {

constexpr int kNameAttempts = 100;

using NativeText = std::filesystem::path::string_type;

// A temporary file's name is ".TARGET.PROCESS-COUNTER-ATTEMPT.tmp": this is its start and end.
NativeText temporaryPrefix(const std::filesystem::path& target) {
    const NativeText dot = std::filesystem::path(".").native();
    return dot + target.filename().native() + dot;
}
NativeText temporarySuffix() {
    return std::filesystem::path(".tmp").native();
}

std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
    static std::atomic<int> counter{0};
    const std::filesystem::path numbers = decimalText(SystemCalls::processId()) + "-" +
                                          decimalText(counter++) + "-" + decimalText(attempt);
    return target.parent_path() / (temporaryPrefix(target) + numbers.native() + temporarySuffix());
}

// Whether `name` is one temporaryName() gives `target`'s temporary files, of any process.
bool isTemporaryNameOf(const std::filesystem::path& name, const std::filesystem::path& target) {
    const NativeText& text = name.native();
    const NativeText prefix = temporaryPrefix(target);
    const NativeText suffix = temporarySuffix();
    if (text.size() <= prefix.size() + suffix.size() ||
        text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    // PROCESS-COUNTER-ATTEMPT: three runs of digits between two dashes.
    int numbers = 0;
    bool inDigits = false;
    for (std::size_t at = prefix.size(); at < text.size() - suffix.size(); ++at) {
        const auto c = text[at];
        if (c >= '0' && c <= '9') {
            numbers += inDigits ? 0 : 1;
            inDigits = true;
        } else if (c == '-' && inDigits && numbers < 3) {
            inDigits = false;
        } else {
            return false;
        }
    }
    return numbers == 3 && inDigits;
}

// Removes the temporary files of `target` that earlier writers left (a power cut, a run killed)
// and that no writer holds any more. Nothing it cannot do stops the pass.
void removeLeftTemporaries(const std::filesystem::path& target) {
    SystemCalls& calls = SystemCalls::current();
    std::vector<std::filesystem::path> names;
    if (calls.listFolder(target.parent_path(), names) != 0) {
        return;
    }
    for (const std::filesystem::path& name : names) {
        if (isTemporaryNameOf(name, target)) {
            calls.removeIfUnheld(target.parent_path() / name);
        }
    }
}

}  // namespace

LineWriter::LineWriter(std::filesystem::path target) : target_(std::move(target)) {
    SystemCalls& calls = SystemCalls::current();
    if (const SystemError error = calls.checkReplaceable(target_)) {
        fail(error);
    }
    removeLeftTemporaries(target_);
    for (int attempt = 0; file_ == kNoFile; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        const SystemError error = calls.createNew(temporary_, file_);
        if (error != 0 && (!SystemCalls::alreadyExists(error) || attempt == kNameAttempts)) {
            temporary_.clear();
            fail(error);
        }
    }
    // Without the hold (a file system with no locks) the file is written all the same; another
    // pass could then take it for one left behind.
    calls.holdAsWritten(file_, hold_);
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
    SystemCalls::current().releaseHold(std::exchange(hold_, kNoFile));
}

void LineWriter::writeLineAcrossBlocks(std::string_view line) {
    writeAcrossBlocks(line);
    writeAcrossBlocks(kLineEnd);
}

void LineWriter::writeAcrossBlocks(std::string_view bytes) {
    // Bytes that fit exactly stay in the block until more arrive. With one byte free, a line end
    // is split: CR here, LF in the next block.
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
    calls.releaseHold(std::exchange(hold_, kNoFile));
}

void LineWriter::fail(SystemError error) {
    throwIoError(error, FileAccess::Writing, target_);
}

}  // namespace processing
