#include "message_box.h"

#include "wide_text.h"

namespace {

// MessageBoxW centres its box on the owner; a hook on the box's first activation moves it to
// the middle of the owner's screen instead.
thread_local HHOOK centringHook = nullptr;

LRESULT CALLBACK centreOnScreen(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = centringHook;
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        RECT outline{};
        if (::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor) &&
            ::GetWindowRect(box, &outline)) {
            const RECT& area = monitor.rcWork;
            const LONG width = outline.right - outline.left;
            const LONG height = outline.bottom - outline.top;
            ::SetWindowPos(box, nullptr, area.left + (area.right - area.left - width) / 2,
                           area.top + (area.bottom - area.top - height) / 2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::UnhookWindowsHookEx(hook);
        centringHook = nullptr;
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void showMessageBox(HWND owner, BoxKind kind, std::string_view caption, std::string_view text) {
    centringHook = ::SetWindowsHookExW(WH_CBT, centreOnScreen, nullptr, ::GetCurrentThreadId());
    ::MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(),
                  MB_OK | (kind == BoxKind::Error ? MB_ICONSTOP : 0U));
    if (centringHook != nullptr) {
        ::UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
    }
}
