#pragma once

#include "processing/files/system_calls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

// Errors of the operating system for tests to inject, each shown with the same message on every
// platform: "File access denied", "Too many open files", "I/O error 112", "I/O error 30",
// "I/O error 29" and "I/O error 32"; and one the layer does not list.
namespace native_error {

#ifdef _WIN32
inline constexpr processing::SystemError kAccessDenied = ERROR_ACCESS_DENIED;
inline constexpr processing::SystemError kTooManyOpenFiles = ERROR_TOO_MANY_OPEN_FILES;
inline constexpr processing::SystemError kDiskFull = ERROR_DISK_FULL;
inline constexpr processing::SystemError kReadFault = ERROR_READ_FAULT;
inline constexpr processing::SystemError kWriteFault = ERROR_WRITE_FAULT;
inline constexpr processing::SystemError kSharingViolation = ERROR_SHARING_VIOLATION;
// An error the file layer names no code for: Windows numbers are shown as they are.
inline constexpr processing::SystemError kUnlisted = ERROR_NOT_SUPPORTED;
inline constexpr const char* kUnlistedMessage = "I/O error 50";
#else
inline constexpr processing::SystemError kAccessDenied = EACCES;
inline constexpr processing::SystemError kTooManyOpenFiles = EMFILE;
inline constexpr processing::SystemError kDiskFull = ENOSPC;
inline constexpr processing::SystemError kReadFault = EIO;   // while reading
inline constexpr processing::SystemError kWriteFault = EIO;  // while writing
inline constexpr processing::SystemError kSharingViolation = EBUSY;
// An error the file layer names no code for: a general failure.
inline constexpr processing::SystemError kUnlisted = ENOTSUP;
inline constexpr const char* kUnlistedMessage = "I/O error 31";
#endif

}  // namespace native_error
