/*
 * Passes system calls on to the real ones, except for one chosen call that reports a chosen error,
 * so that tests can make a pass fail at an exact point. Each override first asks failsNow, which
 * counts the call, apart from close, which does its real work before asking. Where a call is made
 * to fail without reaching the system, its output arguments stay as the caller left them.
 */
#include "failing_call.h"

namespace test_support {

using processing::SystemError;

// Kinds are counted separately from 1, so with Read and 3 only the third read fails, and later
// reads work again. An nth of 0 never matches.
bool FailingCall::failsNow(Kind kind) {
    // The number is taken from the increment itself, so two threads calling at once get different
    // numbers and only one can be the nth.
    const int seen = ++counts_[static_cast<int>(kind)];
    return kind == kind_ && seen == nth_;
}

SystemError FailingCall::openForReading(const Path& path, FileHandle& file) {
    return failsNow(Kind::Open) ? error_ : SystemCalls::openForReading(path, file);
}

// Shares its count with openForReading: after one file opened for reading, the first file created
// is the second Open.
SystemError FailingCall::createNew(const Path& path, FileHandle& file) {
    return failsNow(Kind::Open) ? error_ : SystemCalls::createNew(path, file);
}

SystemError FailingCall::read(FileHandle file, void* buffer, std::size_t size, std::size_t& count) {
    return failsNow(Kind::Read) ? error_ : SystemCalls::read(file, buffer, size, count);
}

SystemError FailingCall::write(FileHandle file, const void* buffer, std::size_t size,
                               std::size_t& count) {
    if (!failsNow(Kind::Write)) {
        return SystemCalls::write(file, buffer, size, count);
    }
    if (error_ == kShortWrite) {
        // Rounding up keeps the write from moving nothing: 5 bytes become 3, and 1 stays 1.
        return SystemCalls::write(file, buffer, (size + 1) / 2, count);
    }
    return error_;
}

SystemError FailingCall::seek(FileHandle file, std::uint64_t offset) {
    return failsNow(Kind::Seek) ? error_ : SystemCalls::seek(file, offset);
}

SystemError FailingCall::size(FileHandle file, std::uint64_t& bytes) {
    return failsNow(Kind::Size) ? error_ : SystemCalls::size(file, bytes);
}

SystemError FailingCall::flush(FileHandle file) {
    return failsNow(Kind::Flush) ? error_ : SystemCalls::flush(file);
}

SystemError FailingCall::close(FileHandle file) {
    const SystemError error = SystemCalls::close(file);  // a failed close still releases it
    // A real error from closing is still returned when this is not the chosen call.
    return failsNow(Kind::Close) ? error_ : error;
}

SystemError FailingCall::checkReplaceable(const Path& target) {
    return failsNow(Kind::Check) ? error_ : SystemCalls::checkReplaceable(target);
}

SystemError FailingCall::keepAttributes(const Path& target, FileHandle file) {
    return failsNow(Kind::Attributes) ? error_ : SystemCalls::keepAttributes(target, file);
}

SystemError FailingCall::replace(const Path& from, const Path& to) {
    return failsNow(Kind::Replace) ? error_ : SystemCalls::replace(from, to);
}

SystemError FailingCall::holdAsWritten(FileHandle file, FileHandle& hold) {
    return failsNow(Kind::Hold) ? error_ : SystemCalls::holdAsWritten(file, hold);
}

SystemError FailingCall::listFolder(const Path& folder, std::vector<Path>& names) {
    return failsNow(Kind::List) ? error_ : SystemCalls::listFolder(folder, names);
}

SystemError FailingCall::removeIfUnheld(const Path& path) {
    return failsNow(Kind::RemoveUnheld) ? error_ : SystemCalls::removeIfUnheld(path);
}

}  // namespace test_support
