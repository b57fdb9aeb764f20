#pragma once

#include <filesystem>
#include <string_view>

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

// A comment line starts with "///" or "// "; a line of one or two bytes never is one.
inline bool isCommentLine(std::string_view line) {
    return line.starts_with("///") || line.starts_with("// ");
}

// A marker line (only ever looked for right after a party-name line) starts with "/".
inline bool isMarkerLine(std::string_view line) {
    return line.starts_with('/');
}

}  // namespace processing
