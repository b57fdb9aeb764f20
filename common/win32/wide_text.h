#pragma once

#include <string>
#include <string_view>

// The program's text is UTF-8; the Windows API takes UTF-16. These are the only conversions.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
