#pragma once

#include <filesystem>

namespace processing {

enum class FileAccess { Reading, Writing };

// Throws the EInOutError whose code matches the operating system's error number: a missing file
// "File not found" (2), a missing folder on the way "Invalid filename" (3), too many open files
// (4), permission denied or a folder in the file's place "File access denied" (5), a full disk
// 112; an I/O fault while reading 30 or writing 29; anything else 31.
[[noreturn]] void throwIoError(int errorNumber, FileAccess access,
                               const std::filesystem::path& path);

}  // namespace processing
