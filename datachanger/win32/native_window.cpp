#include "native_window.h"

void NativeWindow::create(const wchar_t* className, const WNDCLASSEXW& style, DWORD extendedStyle,
                          const wchar_t* caption, DWORD windowStyle, RECT place, HWND parent,
                          int id) {
    WNDCLASSEXW windowClass = style;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.lpszClassName = className;
    if (windowClass.hInstance == nullptr) {
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
    }
    WNDCLASSEXW existing{};
    if (!::GetClassInfoExW(windowClass.hInstance, className, &existing)) {
        ::RegisterClassExW(&windowClass);
    }
    ::CreateWindowExW(extendedStyle, className, caption, windowStyle, place.left, place.top,
                      place.right - place.left, place.bottom - place.top, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), windowClass.hInstance,
                      this);
}

LRESULT CALLBACK NativeWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<NativeWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    const LRESULT result = self->handleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
    }
    return result;
}
