#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace processing {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What a failed call reports: errno on POSIX, GetLastError() on Windows. 0 is success.
using SystemError = int;

// Every call the file layer makes to the operating system goes through this one seam, so that
// tests can make any single call fail with the error of their choice (a full disk, access
// denied). Each platform has its own layer behind it (posix_system_calls.cpp,
// windows_system_calls.cpp), which also maps its errors to the data file codes (file_errors.h).
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    // Opens an existing regular file for reading; while it is open others may read it but not
    // write it. Never waits: a pipe, a socket or a device is refused as access denied.
    virtual SystemError openForReading(const std::filesystem::path& path, FileHandle& file);
    // Creates a file that must not exist yet, for writing; others may only read it meanwhile.
    virtual SystemError createNew(const std::filesystem::path& path, FileHandle& file);
    virtual SystemError read(FileHandle file, void* buffer, std::size_t size, std::size_t& count);
    virtual SystemError write(FileHandle file, const void* buffer, std::size_t size,
                              std::size_t& count);
    // Moves the position of the next read to `offset` bytes from the start.
    virtual SystemError seek(FileHandle file, std::uint64_t offset);
    // The file's size in bytes.
    virtual SystemError size(FileHandle file, std::uint64_t& bytes);
    // Flushes what was written to the disk.
    virtual SystemError flush(FileHandle file);
    virtual SystemError close(FileHandle file);

    // Whether `target` could later be replaced: 0 when it does not exist or is a file whose own
    // permissions allow writing, else the error that writing it would meet (a folder in its
    // place, a write-protected file, a file another program holds open for writing).
    virtual SystemError checkReplaceable(const std::filesystem::path& target);
    // Gives `file` the permissions (and, where allowed, the owner and the group) of `target`, if
    // it exists.
    virtual SystemError keepAttributes(const std::filesystem::path& target, FileHandle file);
    // Lets the system forget the cached contents of `target`, which is about to be replaced, so
    // that its memory serves the new file at once rather than when the old one goes. Only a
    // hint: nothing fails when it cannot be given.
    virtual void dropCachedContents(const std::filesystem::path& target);
    // Puts `from` in the place of `to` in one step, durably: once it returns, the new file
    // survives a power cut.
    virtual SystemError replace(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual SystemError remove(const std::filesystem::path& path);

    // Marks `file`, a temporary file just created, as being written until releaseHold(`hold`):
    // meanwhile removeIfUnheld() leaves it, whatever process or machine asks. On POSIX `hold`
    // is a duplicate of the descriptor with an exclusive lock (flock), which outlasts the close
    // of `file` before the replace; on Windows `file` holds it itself, shared with no deletion,
    // until it is closed, and `hold` is kNoFile.
    virtual SystemError holdAsWritten(FileHandle file, FileHandle& hold);
    virtual void releaseHold(FileHandle hold);
    // The names of the entries of `folder` (the current folder when empty).
    virtual SystemError listFolder(const std::filesystem::path& folder,
                                   std::vector<std::filesystem::path>& names);
    // Removes the file `path` unless a writer holds it: 0 when removed, else what kept it.
    virtual SystemError removeIfUnheld(const std::filesystem::path& path);

#ifdef _WIN32
    // The two steps of replace() on Windows, apart so that tests can give each of their
    // outcomes: ReplaceFileW, which puts `replacement` in the place of `target`, keeping the
    // target's attributes, access rights, creation time and streams, and moves the target to
    // `backup` meanwhile; and MoveFileExW, for a target that does not exist yet.
    virtual SystemError replaceFile(const std::filesystem::path& target,
                                    const std::filesystem::path& replacement,
                                    const std::filesystem::path& backup);
    virtual SystemError moveFile(const std::filesystem::path& from,
                                 const std::filesystem::path& to);
#else
    // The two steps of replace() on POSIX, apart so that tests can see their order: rename(),
    // which puts `from` in the place of `to`, and then the flush of the folder's list of names,
    // without which the rename could be lost in a power cut.
    virtual SystemError rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual SystemError flushFolder(const std::filesystem::path& file);
#endif

    // The running program's process number, for names that no other run uses.
    static int processId();
    // Whether `error` says that createNew() found the name taken.
    static bool alreadyExists(SystemError error);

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
