/*
 * Counts the process's open handles through the operating system; on Linux the count includes the
 * descriptor that listing the folder itself holds open.
 */
#include "open_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <iterator>
#endif

namespace test_support {

int openFileCount() {
#ifdef _WIN32
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return static_cast<int>(count);
#else
    const std::filesystem::directory_iterator descriptors("/proc/self/fd");
    return static_cast<int>(std::distance(begin(descriptors), end(descriptors)));
#endif
}

}  // namespace test_support
