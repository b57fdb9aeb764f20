#pragma once

#include <filesystem>

namespace processing {

// The three files of the program, always these names in the folder the program works in.
// The source lies in the subfolder "backup" and is never written.
inline std::filesystem::path sourceDataFile(const std::filesystem::path& folder) {
    return folder / "backup" / "ridings_data.vtq";
}

inline std::filesystem::path workingCopyFile(const std::filesystem::path& folder) {
    return folder / "new.txt";
}

inline std::filesystem::path newDataFile(const std::filesystem::path& folder) {
    return folder / "ridings_data.vtq";
}

}  // namespace processing
