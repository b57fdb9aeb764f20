/*
 * Forwards file operations to the POSIX and C library functions, handing back their results
 * unchanged. Callers reach them through current(), which picks the installed replacement or else
 * one shared default object. ScopedSystemCalls swaps that choice and puts the previous one back,
 * so nested scopes must end in reverse order.
 */
#include "processing/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace processing {

namespace {

// The base constructor is protected, so current() needs this empty subclass to create the default
// object.
class OperatingSystem final : public SystemCalls {};

}  // namespace

SystemCalls* SystemCalls::installed_ = nullptr;

int SystemCalls::open(const char* path, int flags, mode_t mode) {
    // O_CLOEXEC keeps the descriptor from staying open across an exec.
    return ::open(path, flags | O_CLOEXEC, mode);
}

ssize_t SystemCalls::read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::write(int fd, const void* buffer, std::size_t size) {
    return ::write(fd, buffer, size);
}

off_t SystemCalls::seek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}

int SystemCalls::fsync(int fd) {
    return ::fsync(fd);
}

int SystemCalls::close(int fd) {
    return ::close(fd);
}

int SystemCalls::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int SystemCalls::unlink(const char* path) {
    return ::unlink(path);
}

SystemCalls& SystemCalls::current() {
    static OperatingSystem operatingSystem;
    return installed_ != nullptr ? *installed_ : operatingSystem;
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls& calls) : previous_(SystemCalls::installed_) {
    SystemCalls::installed_ = &calls;
}

ScopedSystemCalls::~ScopedSystemCalls() {
    SystemCalls::installed_ = previous_;
}

}  // namespace processing
