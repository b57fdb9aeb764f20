#pragma once

#include <array>
#include <cstddef>

#include "processing/system_calls.h"

namespace test_support {

// System calls of which one chosen call fails with a chosen error number. With `nth` 0 none
// fails, and the calls are only counted.
class FailingCall : public processing::SystemCalls {
  public:
    enum class Kind { Open, Read, Write, Seek, Fsync, Close, Rename };
    FailingCall(Kind kind, int nth, int errorNumber)
        : kind_(kind), nth_(nth), errorNumber_(errorNumber) {}

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t read(int fd, void* buffer, std::size_t size) override;
    ssize_t write(int fd, const void* buffer, std::size_t size) override;
    off_t seek(int fd, off_t offset, int whence) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;

    int callsSeen(Kind kind) const { return counts_[static_cast<int>(kind)]; }

  private:
    bool failsNow(Kind kind);

    Kind kind_;
    int nth_;
    int errorNumber_;
    std::array<int, 7> counts_{};
};

}  // namespace test_support
