#pragma once

#include <windows.h>

#include <string>

// The user's decimal symbol (UTF-8), or "" where none can be read.
std::string userDecimalSymbol();

// Whether a message announces a change of the user's regional settings (WM_SETTINGCHANGE
// with the section "intl").
bool announcesRegionalChange(UINT message, LPARAM lParam);
