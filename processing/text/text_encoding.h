#pragma once

#include <string>
#include <string_view>

namespace processing {

// Data files are Windows-1252 and are never converted; only text shown to the operator (an
// offending vote line in an error message) is turned into UTF-8 for display.
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace processing
