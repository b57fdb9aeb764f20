#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "processing/files/system_calls.h"

namespace processing {

enum class FileAccess { Reading, Writing };

// The data file code of a failed system call on `path`. Windows error numbers are the codes
// themselves. On POSIX: a missing file "File not found" (2), a missing folder on the way
// "Invalid filename" (3), too many open files (4), permission denied, a folder or anything else
// that is not a regular file in the file's place "File access denied" (5), a file in use 32, a
// full disk 112; an I/O fault while reading 30 or writing 29; anything else 31.
// Each platform's layer defines it beside its calls.
int ioCode(SystemError error, FileAccess access, const std::filesystem::path& path);

// What the system says of the error, in its own words ("Permission denied"), as UTF-8 (or the
// character set spoken: locale_charset.h), in the language set last where the system has it.
// Each platform's layer defines it beside its calls.
std::string systemReason(SystemError error);

// The language of systemReason()'s words from now on, by its code ("fr") and the variant its
// texts are written in ("fr_CA"); English until then. setLanguage() (translation.h) sets it
// with the program's own.
void setSystemReasonLanguage(std::string_view code, std::string_view localeOfTexts);

// Throws the EInOutError of ioCode(), with the file and the system's reason.
[[noreturn]] void throwIoError(SystemError error, FileAccess access,
                               const std::filesystem::path& path);

}  // namespace processing
