/*
 * Maps an errno value to one of the program's I/O codes and throws it as EInOutError; only a
 * missing name needs another look at the disk, and only EIO depends on whether the caller was
 * reading or writing.
 */
#include "processing/file_errors.h"

#include <cerrno>
#include <system_error>

#include "processing/errors.h"

namespace processing {

namespace {

bool folderExists(const std::filesystem::path& path) {
    const auto folder = path.parent_path();
    std::error_code ignored;
    // A bare file name has an empty parent and counts as having its folder; a probe that fails
    // yields false rather than throwing.
    return folder.empty() || std::filesystem::is_directory(folder, ignored);
}

int ioCode(int errorNumber, FileAccess access, const std::filesystem::path& path) {
    switch (errorNumber) {
        case ENOENT:
            // ENOENT does not tell which part is missing: for a/b.txt the code is 2 if a is a
            // folder, else 3.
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

}  // namespace

void throwIoError(int errorNumber, FileAccess access, const std::filesystem::path& path) {
    throw EInOutError(ioCode(errorNumber, access, path));
}

}  // namespace processing
