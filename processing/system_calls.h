#pragma once

#include <sys/types.h>

#include <cstddef>

namespace processing {

// Every call the file layer makes to the operating system goes through this one seam, so that
// tests can make any single call fail with the error of their choice (a full disk, access denied).
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buffer, std::size_t size);
    virtual ssize_t write(int fd, const void* buffer, std::size_t size);
    virtual off_t seek(int fd, off_t offset, int whence);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);

    // The calls in force; the plain operating system unless a test installed others.
    static SystemCalls& current();

  protected:
    SystemCalls() = default;

  private:
    friend class ScopedSystemCalls;
    static SystemCalls* installed_;
};

// Puts other calls in force for the lifetime of this object (tests only).
class ScopedSystemCalls {
  public:
    explicit ScopedSystemCalls(SystemCalls& calls);
    ~ScopedSystemCalls();
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

  private:
    SystemCalls* previous_;
};

}  // namespace processing
