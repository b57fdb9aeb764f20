#pragma once

#include <windows.h>

// The resolution a window is drawn at, and the system calls that take one, for every Windows
// the program runs on: those from before per-monitor resolutions (Windows 10, 1607) are asked
// at the system's resolution instead.
namespace display_scale {

// The window's dots per inch: its monitor's, where the program is aware of each monitor's.
int windowDpi(HWND window);

// The outer rectangle, with its top left corner at `left`, `top`, of a window whose client area
// is `width` × `height`.
RECT outerRect(int left, int top, int width, int height, DWORD style, DWORD extendedStyle, int dpi);

// The system's font for message boxes, at `dpi`.
LOGFONTW messageFont(int dpi);

}  // namespace display_scale
