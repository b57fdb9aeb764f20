#include "failing_call.h"

#include <cerrno>

namespace test_support {

bool FailingCall::failsNow(Kind kind) {
    const int seen = ++counts_[static_cast<int>(kind)];
    if (kind == kind_ && seen == nth_) {
        errno = errorNumber_;
        return true;
    }
    return false;
}

int FailingCall::open(const char* path, int flags, mode_t mode) {
    return failsNow(Kind::Open) ? -1 : SystemCalls::open(path, flags, mode);
}

ssize_t FailingCall::read(int fd, void* buffer, std::size_t size) {
    return failsNow(Kind::Read) ? -1 : SystemCalls::read(fd, buffer, size);
}

ssize_t FailingCall::write(int fd, const void* buffer, std::size_t size) {
    return failsNow(Kind::Write) ? -1 : SystemCalls::write(fd, buffer, size);
}

off_t FailingCall::seek(int fd, off_t offset, int whence) {
    return failsNow(Kind::Seek) ? -1 : SystemCalls::seek(fd, offset, whence);
}

int FailingCall::fsync(int fd) {
    return failsNow(Kind::Fsync) ? -1 : SystemCalls::fsync(fd);
}

int FailingCall::close(int fd) {
    if (failsNow(Kind::Close)) {
        SystemCalls::close(fd);  // a failed close still releases the descriptor
        return -1;
    }
    return SystemCalls::close(fd);
}

int FailingCall::rename(const char* from, const char* to) {
    return failsNow(Kind::Rename) ? -1 : SystemCalls::rename(from, to);
}

}  // namespace test_support
