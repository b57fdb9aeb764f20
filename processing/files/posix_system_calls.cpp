// The file layer on POSIX systems: descriptors, errno, and its mapping to the data file codes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "processing/errors.h"
#include "processing/files/file_errors.h"
#include "processing/files/system_calls.h"

namespace processing {

namespace {

int descriptor(FileHandle file) {
    return static_cast<int>(file);
}

SystemError lastError() {
    return errno;
}

bool folderExists(const std::filesystem::path& path) {
    const auto folder = path.parent_path();
    std::error_code ignored;
    return folder.empty() || std::filesystem::is_directory(folder, ignored);
}

// Runs a read or a write again while a signal interrupts it; the bytes moved go to `count`.
template <typename Transfer>
SystemError transferred(Transfer transfer, std::size_t& count) {
    ssize_t result;
    do {
        result = transfer();
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        return lastError();
    }
    count = static_cast<std::size_t>(result);
    return 0;
}

}  // namespace

SystemError SystemCalls::openForReading(const std::filesystem::path& path, FileHandle& file) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer. It changes nothing for the
    // regular files that are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const SystemError error = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        return error;
    }
    file = fd;
    return 0;
}

SystemError SystemCalls::createNew(const std::filesystem::path& path, FileHandle& file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return lastError();
    }
    file = fd;
    return 0;
}

SystemError SystemCalls::read(FileHandle file, void* buffer, std::size_t size, std::size_t& count) {
    return transferred([&] { return ::read(descriptor(file), buffer, size); }, count);
}

SystemError SystemCalls::write(FileHandle file, const void* buffer, std::size_t size,
                               std::size_t& count) {
    const SystemError error =
        transferred([&] { return ::write(descriptor(file), buffer, size); }, count);
#ifdef __linux__
    // Starts writing what is not yet under way to the disk, so that the flush at the end has
    // little left to wait for. Only a hint: whether it worked is up to the flush to say.
    if (error == 0) {
        ::sync_file_range(descriptor(file), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
#endif
    return error;
}

SystemError SystemCalls::seek(FileHandle file, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return EINVAL;
    }
    return ::lseek(descriptor(file), static_cast<off_t>(offset), SEEK_SET) < 0 ? lastError() : 0;
}

SystemError SystemCalls::size(FileHandle file, std::uint64_t& bytes) {
    struct stat status {};
    if (::fstat(descriptor(file), &status) != 0) {
        return lastError();
    }
    bytes = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

SystemError SystemCalls::flush(FileHandle file) {
    return ::fsync(descriptor(file)) != 0 ? lastError() : 0;
}

SystemError SystemCalls::close(FileHandle file) {
    return ::close(descriptor(file)) != 0 ? lastError() : 0;
}

SystemError SystemCalls::checkReplaceable(const std::filesystem::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        return errno == ENOENT ? 0 : lastError();
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    // The file's own write bits count even for a caller whose privileges would override them
    // (root): a write-protected file stays as it is.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    return ::access(target.c_str(), W_OK) != 0 ? lastError() : 0;
}

SystemError SystemCalls::keepAttributes(const std::filesystem::path& target, FileHandle file) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
        return errno == ENOENT ? 0 : lastError();
    }
    // Only the caller's privileges decide whether the owner and the group can be kept; a file
    // that changes owner or group is no failure of the pass. A caller who may not give the file
    // away may still give it a group of its own (a shared file of a group it belongs to), so the
    // group is tried alone when both together are refused.
    if (::fchown(descriptor(file), status.st_uid, status.st_gid) != 0) {
        if (errno != EPERM) {
            return lastError();
        }
        if (::fchown(descriptor(file), static_cast<uid_t>(-1), status.st_gid) != 0 &&
            errno != EPERM) {
            return lastError();
        }
    }
    return ::fchmod(descriptor(file), status.st_mode & 07777) != 0 ? lastError() : 0;
}

void SystemCalls::dropCachedContents(const std::filesystem::path& target) {
#ifdef POSIX_FADV_DONTNEED
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
    ::close(fd);
#else
    static_cast<void>(target);
#endif
}

SystemError SystemCalls::rename(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) != 0 ? lastError() : 0;
}

SystemError SystemCalls::flushFolder(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    const int folder =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return lastError();
    }
    // Some file systems cannot flush a folder and say so; their renames are durable as they are.
    SystemError error = ::fsync(folder) == 0 || errno == EINVAL ? 0 : lastError();
    if (::close(folder) != 0 && error == 0) {
        error = lastError();
    }
    return error;
}

SystemError SystemCalls::replace(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    if (const SystemError error = rename(from, to)) {
        return error;
    }
    return flushFolder(to);
}

SystemError SystemCalls::remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) != 0 ? lastError() : 0;
}

SystemError SystemCalls::holdAsWritten(FileHandle file, FileHandle& hold) {
    // flock locks belong to the open file, which the duplicate shares; on NFS they are the
    // server's, seen by every machine.
    const int duplicate = ::fcntl(descriptor(file), F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        return lastError();
    }
    if (::flock(duplicate, LOCK_EX | LOCK_NB) != 0) {
        const SystemError error = lastError();
        ::close(duplicate);
        return error;
    }
    hold = duplicate;
    return 0;
}

void SystemCalls::releaseHold(FileHandle hold) {
    if (hold != kNoFile) {
        ::close(descriptor(hold));
    }
}

SystemError SystemCalls::listFolder(const std::filesystem::path& folder,
                                    std::vector<std::filesystem::path>& names) {
    DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return lastError();
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    const SystemError error = lastError();
    ::closedir(listing);
    return error;
}

SystemError SystemCalls::removeIfUnheld(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    // The lock taken, the name must still be this file's: removed, not another that took it.
    const SystemError error = [&]() -> SystemError {
        struct stat opened {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 ||
            ::lstat(path.c_str(), &named) != 0) {
            return lastError();
        }
        if (!S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino ||
            opened.st_dev != named.st_dev) {
            return EBUSY;
        }
        return ::unlink(path.c_str()) == 0 ? 0 : lastError();
    }();
    ::close(fd);
    return error;
}

int SystemCalls::processId() {
    return static_cast<int>(::getpid());
}

bool SystemCalls::alreadyExists(SystemError error) {
    return error == EEXIST;
}

int ioCode(SystemError error, FileAccess access, const std::filesystem::path& path) {
    switch (error) {
        case ENOENT:
            return folderExists(path) ? io_code::kFileNotFound : io_code::kInvalidFilename;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return io_code::kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return io_code::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ENXIO:  // a pipe, socket or device: not a file to read
            return io_code::kAccessDenied;
        case EBUSY:
        case ETXTBSY:
            return io_code::kSharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return io_code::kDiskFull;
        case EIO:
            return access == FileAccess::Reading ? io_code::kReadFault : io_code::kWriteFault;
        default:
            return io_code::kGeneralFailure;
    }
}

}  // namespace processing
