// The file layer on Windows: file HANDLEs opened with CreateFileW, and GetLastError(), whose
// numbers are the data file codes themselves (2 file not found, 3 path not found, 5 access
// denied, 32 sharing violation, 112 disk full...). Bytes pass unchanged: no text mode.
//
// Virus scanners, the search indexer and cloud-sync clients open a freshly written file for a
// moment, often without sharing it. Opening a file, probing or replacing a target and removing
// a temporary file therefore wait such a brief lock out (about a second in all) before they
// report it.
#include <windows.h>

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "processing/files/file_errors.h"
#include "processing/files/locale_charset.h"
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

// Whether `error` on `path` may be another program's brief hold on the file: a sharing or lock
// violation, or access denied to a file whose own attributes allow what was asked (a file being
// deleted or opened by a scanner answers so); a missing file, a read-only file or a folder in
// its place is not waited for.
bool mayBeBriefLock(SystemError error, const std::filesystem::path& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
        return true;
    }
    if (error != ERROR_ACCESS_DENIED) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// Pauses between the tries of a call that met a brief lock: about a second in all.
constexpr std::array<DWORD, 5> kLockPauses{50, 100, 200, 300, 350};

// Runs `call` (which returns a SystemError) until it succeeds, fails otherwise than by a brief
// lock on `path`, or the pauses are spent; returns its last result.
template <typename Call>
SystemError waitingOutBriefLocks(const std::filesystem::path& path, Call&& call) {
    SystemError error = call();
    for (const DWORD pause : kLockPauses) {
        if (error == 0 || !mayBeBriefLock(error, path)) {
            break;
        }
        ::Sleep(pause);
        error = call();
    }
    return error;
}

SystemError openFile(const std::filesystem::path& path, DWORD access, DWORD disposition,
                     DWORD attributes, FileHandle& file) {
    return waitingOutBriefLocks(path, [&]() -> SystemError {
        const HANDLE handle = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr,
                                            disposition, attributes, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return lastError();
        }
        file = reinterpret_cast<FileHandle>(handle);
        return 0;
    });
}

// The name under which ReplaceFileW keeps the replaced file until the replacement stands:
// beside the temporary file, named after it.
std::filesystem::path backupName(const std::filesystem::path& temporary) {
    std::filesystem::path backup = temporary;
    return backup.replace_extension(".old");
}

}  // namespace

SystemError SystemCalls::openForReading(const std::filesystem::path& path, FileHandle& file) {
    // A folder cannot be opened this way (access denied); a device or a pipe is refused alike.
    FileHandle opened = kNoFile;
    if (const SystemError error =
            openFile(path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, opened)) {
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
    // A temporary file stays out of sight and out of the search index until it replaces its
    // target, whose attributes it then takes; the cache is told it is short-lived.
    return openFile(
        path, GENERIC_WRITE, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY,
        file);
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
    if (const SystemError error =
            openFile(target, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, opened)) {
        return error;
    }
    ::CloseHandle(nativeHandle(opened));
    return 0;
}

SystemError SystemCalls::keepAttributes(const std::filesystem::path& /*target*/,
                                        FileHandle /*file*/) {
    // What the replaced file had (attributes, access rights, creation time, streams) is kept by
    // replace(), which hands it on with ReplaceFileW.
    return 0;
}

void SystemCalls::dropCachedContents(const std::filesystem::path& /*target*/) {
    // Windows has no such hint for a file's cached contents.
}

SystemError SystemCalls::replaceFile(const std::filesystem::path& target,
                                     const std::filesystem::path& replacement,
                                     const std::filesystem::path& backup) {
    return ::ReplaceFileW(target.c_str(), replacement.c_str(), backup.c_str(),
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
               ? 0
               : lastError();
}

SystemError SystemCalls::moveFile(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastError();
}

SystemError SystemCalls::replace(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    const DWORD kept = ::GetFileAttributesW(to.c_str());
    if (kept == INVALID_FILE_ATTRIBUTES) {
        // No file to replace: the new one shows as an ordinary file under its name.
        ::SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
        return waitingOutBriefLocks(to, [&] { return moveFile(from, to); });
    }
    const std::filesystem::path backup = backupName(from);
    const SystemError error =
        waitingOutBriefLocks(to, [&] { return replaceFile(to, from, backup); });
    switch (error) {
        case 0:
            // ReplaceFileW gives the new file the old one's attributes; so does this, where the
            // system (Wine) does not.
            ::SetFileAttributesW(to.c_str(), kept);
            remove(backup);
            return 0;
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            // The old file was moved to the backup name, and the new one could not take its
            // place: the old one goes back, and the replace fails with both files as they were.
            if (moveFile(backup, to) == 0) {
                return error;
            }
            // Should even that fail, the new file, complete and flushed, takes the place as a
            // replace that succeeds would have it, and the replace has succeeded: that loses
            // nothing the operator asked to keep. Should that fail too, the old file stays whole
            // under the backup name and the new one under its own, and the replace fails.
            if (moveFile(from, to) != 0) {
                return error;
            }
            ::SetFileAttributesW(to.c_str(), kept);
            remove(backup);
            return 0;
        default:
            // ERROR_UNABLE_TO_MOVE_REPLACEMENT, ERROR_UNABLE_TO_REMOVE_REPLACED and every other
            // failure leave both files under their own names.
            return error;
    }
}

SystemError SystemCalls::remove(const std::filesystem::path& path) {
    return waitingOutBriefLocks(path,
                                [&] { return ::DeleteFileW(path.c_str()) ? 0 : lastError(); });
}

SystemError SystemCalls::holdAsWritten(FileHandle /*file*/, FileHandle& hold) {
    hold = kNoFile;  // createNew()'s handle shares no deletion: DeleteFileW fails while it is open
    return 0;
}

void SystemCalls::releaseHold(FileHandle /*hold*/) {}

SystemError SystemCalls::listFolder(const std::filesystem::path& folder,
                                    std::vector<std::filesystem::path>& names) {
    const std::filesystem::path pattern = (folder.empty() ? L"." : folder) / L"*";
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.emplace_back(name);
        }
    } while (::FindNextFileW(search, &found));
    const SystemError error = ::GetLastError() == ERROR_NO_MORE_FILES ? 0 : lastError();
    ::FindClose(search);
    return error;
}

SystemError SystemCalls::removeIfUnheld(const std::filesystem::path& path) {
    // No waiting: a file some program holds, a writer or a scanner, is left for a later pass.
    return ::DeleteFileW(path.c_str()) ? 0 : lastError();
}

int SystemCalls::processId() {
    return static_cast<int>(::GetCurrentProcessId());
}

bool SystemCalls::alreadyExists(SystemError error) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

void setSystemReasonLanguage(std::string_view /*code*/, std::string_view /*localeOfTexts*/) {
    // Windows' words follow the user's display language, as the program's language does.
}

// The console takes UTF-16 (console_stream): texts stay UTF-8 until they are written.
void speakLocaleCharset() {}

bool speaksUtf8() {
    return true;
}

std::string inSpokenCharset(std::string_view utf8) {
    return std::string(utf8);
}

std::string systemReason(SystemError error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason;
    if (length > 0 && text != nullptr) {
        DWORD end = length;
        while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' ||
                           text[end - 1] == L' ' || text[end - 1] == L'.')) {
            --end;  // "The system cannot find the path specified.\r\n"
        }
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), nullptr, 0,
                                                nullptr, nullptr);
        reason.resize(static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), reason.data(), bytes,
                              nullptr, nullptr);
    }
    ::LocalFree(text);
    return reason;
}

int ioCode(SystemError error, FileAccess /*access*/, const std::filesystem::path& /*path*/) {
    return error;
}

}  // namespace processing
