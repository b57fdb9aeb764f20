/*
 * Turns a failed system call into an exception.
 */
#include "processing/files/file_errors.h"

#include "processing/errors.h"

namespace processing {

void throwIoError(SystemError error, FileAccess access, const std::filesystem::path& path) {
    // ioCode() needs the path to tell a missing file from a missing folder.
    throw EInOutError(ioCode(error, access, path), path, access == FileAccess::Writing,
                      systemReason(error));
}

}  // namespace processing
