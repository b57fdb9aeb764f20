#pragma once

#include <string_view>

namespace processing {

// A comment line starts with "///" or "// "; a line of one or two bytes never is one.
inline bool isCommentLine(std::string_view line) {
    return line.starts_with("///") || line.starts_with("// ");
}

// A marker line (only ever looked for right after a party-name line) starts with "/".
inline bool isMarkerLine(std::string_view line) {
    return line.starts_with('/');
}

}  // namespace processing
