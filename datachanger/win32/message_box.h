#pragma once

#include <windows.h>

#include <string_view>

#include "form_controls.h"

// A modal message box with one OK button, centred on the screen: no icon for information, the
// stop icon for errors. Returns once the operator has closed it (OK, Enter, Esc, close box).
void showMessageBox(HWND owner, BoxKind kind, std::string_view caption, std::string_view text);
