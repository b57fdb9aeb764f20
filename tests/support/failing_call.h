#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#include "processing/files/system_calls.h"

namespace test_support {

// System calls of which one chosen call fails with a chosen error (errno on POSIX, a Windows
// error number on Windows). With `nth` 0 none fails, and the calls are only counted.
class FailingCall : public processing::SystemCalls {
  public:
    // Not an error: the chosen write moves only half of its bytes and succeeds, as a system may.
    static constexpr processing::SystemError kShortWrite = -1;

    enum class Kind {
        Open,
        Read,
        Write,
        Seek,
        Size,
        Flush,
        Close,
        Check,
        Attributes,
        Replace,
        Hold,
        List,
        RemoveUnheld
    };
    static constexpr int kKinds = 13;

    FailingCall(Kind kind, int nth, processing::SystemError error)
        : kind_(kind), nth_(nth), error_(error) {}

    using Path = std::filesystem::path;
    using FileHandle = processing::FileHandle;
    using SystemError = processing::SystemError;
    SystemError openForReading(const Path& path, FileHandle& file) override;
    SystemError createNew(const Path& path, FileHandle& file) override;
    SystemError read(FileHandle file, void* buffer, std::size_t size, std::size_t& count) override;
    SystemError write(FileHandle file, const void* buffer, std::size_t size,
                      std::size_t& count) override;
    SystemError seek(FileHandle file, std::uint64_t offset) override;
    SystemError size(FileHandle file, std::uint64_t& bytes) override;
    SystemError flush(FileHandle file) override;
    SystemError close(FileHandle file) override;
    SystemError checkReplaceable(const Path& target) override;
    SystemError keepAttributes(const Path& target, FileHandle file) override;
    SystemError replace(const Path& from, const Path& to) override;
    SystemError holdAsWritten(FileHandle file, FileHandle& hold) override;
    SystemError listFolder(const Path& folder, std::vector<Path>& names) override;
    SystemError removeIfUnheld(const Path& path) override;

    int callsSeen(Kind kind) const { return counts_[static_cast<int>(kind)]; }

  private:
    bool failsNow(Kind kind);

    Kind kind_;
    int nth_;
    SystemError error_;
    std::array<std::atomic<int>, kKinds> counts_{};  // a pass may call from two threads
};

}  // namespace test_support
