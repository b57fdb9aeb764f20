/*
 * Has Windows allocate and format an error's text, then trims its end and converts it.
 */
#include "system_message.h"

#include <windows.h>

#include <string_view>

#include "wide_text.h"

std::string systemMessage(unsigned long error) {
    wchar_t* text = nullptr;
    // With no arguments passed, inserts such as %1 must stay as they are.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return std::to_string(error);
    }
    std::wstring_view message(text, length);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.remove_suffix(1);
    }
    // The conversion copies the text, which message only views, before the buffer is freed.
    std::string line = toUtf8(message);
    ::LocalFree(text);
    return line;
}
