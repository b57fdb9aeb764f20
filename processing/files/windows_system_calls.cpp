// The file layer on Windows: file HANDLEs opened with CreateFileW, and GetLastError(), whose
// numbers are the data file codes themselves (2 file not found, 3 path not found, 5 access
// denied, 32 sharing violation, 112 disk full...). Bytes pass unchanged: no text mode.
#include <windows.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "processing/files/file_errors.h"
#include "processing/files/system_calls.h"

namespace processing {

namespace {

HANDLE nativeHandle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

SystemError lastError() {
    return static_cast<SystemError>(::GetLastError());
}

// A single ReadFile or WriteFile moves at most this much; callers loop for the rest.
DWORD chunk(std::size_t size) {
    return size > static_cast<std::size_t>(INT_MAX) ? static_cast<DWORD>(INT_MAX)
                                                    : static_cast<DWORD>(size);
}

SystemError openFile(const std::filesystem::path& path, DWORD access, DWORD disposition,
                     FileHandle& file) {
    const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    file = reinterpret_cast<FileHandle>(handle);
    return 0;
}

}  // namespace

SystemError SystemCalls::openForReading(const std::filesystem::path& path, FileHandle& file) {
    // A folder cannot be opened this way (access denied); a device or a pipe is refused alike.
    FileHandle opened = kNoFile;
    if (const SystemError error = openFile(path, GENERIC_READ, OPEN_EXISTING, opened)) {
        return error;
    }
    if (::GetFileType(nativeHandle(opened)) != FILE_TYPE_DISK) {
        ::CloseHandle(nativeHandle(opened));
        return ERROR_ACCESS_DENIED;
    }
    file = opened;
    return 0;
}

SystemError SystemCalls::createNew(const std::filesystem::path& path, FileHandle& file) {
    return openFile(path, GENERIC_WRITE, CREATE_NEW, file);
}

SystemError SystemCalls::read(FileHandle file, void* buffer, std::size_t size, std::size_t& count) {
    DWORD done = 0;
    if (!::ReadFile(nativeHandle(file), buffer, chunk(size), &done, nullptr)) {
        return lastError();
    }
    count = done;
    return 0;
}

SystemError SystemCalls::write(FileHandle file, const void* buffer, std::size_t size,
                               std::size_t& count) {
    DWORD done = 0;
    if (!::WriteFile(nativeHandle(file), buffer, chunk(size), &done, nullptr)) {
        return lastError();
    }
    count = done;
    return 0;
}

SystemError SystemCalls::seek(FileHandle file, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
        return ERROR_NEGATIVE_SEEK;
    }
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(nativeHandle(file), position, nullptr, FILE_BEGIN) ? 0 : lastError();
}

SystemError SystemCalls::size(FileHandle file, std::uint64_t& bytes) {
    LARGE_INTEGER fileSize{};
    if (!::GetFileSizeEx(nativeHandle(file), &fileSize)) {
        return lastError();
    }
    bytes = static_cast<std::uint64_t>(fileSize.QuadPart);
    return 0;
}

SystemError SystemCalls::flush(FileHandle file) {
    return ::FlushFileBuffers(nativeHandle(file)) ? 0 : lastError();
}

SystemError SystemCalls::close(FileHandle file) {
    return ::CloseHandle(nativeHandle(file)) ? 0 : lastError();
}

SystemError SystemCalls::checkReplaceable(const std::filesystem::path& target) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const SystemError error = lastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : error;
    }
    // A folder in the file's place, or the file's own read-only attribute (whatever the
    // caller's privileges would allow).
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    // Opening the file for writing, without truncating it, meets what else the replace would:
    // another program writing it (sharing violation).
    FileHandle opened = kNoFile;
    if (const SystemError error = openFile(target, GENERIC_WRITE, OPEN_EXISTING, opened)) {
        return error;
    }
    ::CloseHandle(nativeHandle(opened));
    return 0;
}

SystemError SystemCalls::keepAttributes(const std::filesystem::path& /*target*/,
                                        FileHandle /*file*/) {
    // A new file takes the permissions its folder hands down, which is what the replaced one
    // had unless somebody changed them by hand.
    return 0;
}

void SystemCalls::dropCachedContents(const std::filesystem::path& /*target*/) {
    // Windows has no such hint for a file's cached contents.
}

SystemError SystemCalls::replace(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

SystemError SystemCalls::remove(const std::filesystem::path& path) {
    return ::DeleteFileW(path.c_str()) ? 0 : lastError();
}

int SystemCalls::processId() {
    return static_cast<int>(::GetCurrentProcessId());
}

bool SystemCalls::alreadyExists(SystemError error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

int ioCode(SystemError error, FileAccess /*access*/, const std::filesystem::path& /*path*/) {
    return error;
}

}  // namespace processing
