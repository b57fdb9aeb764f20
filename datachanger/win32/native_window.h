#pragma once

#include <windows.h>

// The owner of one window procedure: the static procedure finds the object that created the
// window (stored at WM_NCCREATE) and hands it every message. No global window state.
class NativeWindow {
  public:
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND handle() const { return handle_; }

  protected:
    NativeWindow() = default;
    virtual ~NativeWindow() = default;

    // Registers the class once per process and creates the window.
    void create(const wchar_t* className, const WNDCLASSEXW& style, DWORD extendedStyle,
                const wchar_t* caption, DWORD windowStyle, RECT place, HWND parent, int id);

    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
};
