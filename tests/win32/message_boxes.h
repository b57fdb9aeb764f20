#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

// Reads and closes every message box that this thread shows while it lives, as an operator who
// reads the box and presses Enter: a thread timer, which the box's own message loop runs.
class MessageBoxes {
  public:
    struct Box {
        std::wstring caption;
        std::wstring text;
    };

    MessageBoxes() : timer_(::SetTimer(nullptr, 0, 50, &look)) { watching_ = this; }
    ~MessageBoxes() {
        ::KillTimer(nullptr, timer_);
        watching_ = nullptr;
    }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    const std::vector<Box>& seen() const { return seen_; }

  private:
    static void CALLBACK look(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/,
                              DWORD /*time*/) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &readAndClose, 0);
    }

    static std::wstring textOf(HWND window) {
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static std::wstring className(HWND window) {
        wchar_t kind[32] = {};
        ::GetClassNameW(window, kind, 32);
        return kind;
    }

    // The box's message: its static control that is no icon.
    static BOOL CALLBACK readMessage(HWND control, LPARAM text) {
        if (className(control) == L"Static" &&
            (::GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            *reinterpret_cast<std::wstring*>(text) = textOf(control);
            return FALSE;
        }
        return TRUE;
    }

    static BOOL CALLBACK readAndClose(HWND window, LPARAM /*unused*/) {
        if (watching_ == nullptr || className(window) != L"#32770" || !::IsWindowVisible(window) ||
            !watching_->closed_.insert(window).second) {
            return TRUE;
        }
        Box box{textOf(window), L""};
        ::EnumChildWindows(window, &readMessage, reinterpret_cast<LPARAM>(&box.text));
        watching_->seen_.push_back(box);
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    static inline thread_local MessageBoxes* watching_ = nullptr;
    UINT_PTR timer_;
    std::vector<Box> seen_;
    std::set<HWND> closed_;
};
