#include "regional_settings.h"

#include <string_view>

#include "wide_text.h"

std::string userDecimalSymbol() {
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol,
                                         LOCALE_NAME_MAX_LENGTH);
    return length > 1 ? toUtf8(std::wstring_view(symbol, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

bool announcesRegionalChange(UINT message, LPARAM lParam) {
    return message == WM_SETTINGCHANGE && lParam != 0 &&
           std::wstring_view(reinterpret_cast<const wchar_t*>(lParam)) == L"intl";
}
