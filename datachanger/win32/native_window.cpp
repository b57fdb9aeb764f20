#include "native_window.h"

#include <stdexcept>
#include <utility>

#include "application_title.h"
#include "executable_path.h"
#include "message_box.h"
#include "processing/errors.h"
#include "processing/text/translation.h"

namespace {

// The message of a failure, whatever was thrown.
std::string messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        // TRANSLATORS: a failure that gave no words of its own.
        return std::string(processing::translated("Unknown error"));
    }
}

}  // namespace

void throwCreationFailure(std::string_view what, DWORD error) {
    // A display that refuses windows often leaves GetLastError at 0.
    throw std::runtime_error(
        // TRANSLATORS: {1} is "the window" or "the control {1}", translated; {2} Windows' error
        // number.
        processing::filled(processing::translated("Windows could not create {1} (error {2})."),
                           {what, std::to_string(error)}));
}

void NativeWindow::create(const wchar_t* className, const WNDCLASSEXW& style, DWORD extendedStyle,
                          const wchar_t* caption, DWORD windowStyle, RECT place, HWND parent,
                          int id, std::string_view what) {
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
    const HWND window = ::CreateWindowExW(
        extendedStyle, className, caption, windowStyle, place.left, place.top,
        place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), windowClass.hInstance, this);
    const DWORD error = ::GetLastError();
    if (const std::exception_ptr failure = std::exchange(creationFailure_, nullptr)) {
        if (window != nullptr) {
            ::DestroyWindow(window);  // made, but not as its handlers meant it
        }
        std::rethrow_exception(failure);
    }
    if (window == nullptr) {
        throwCreationFailure(what, error);
    }
    created_ = true;
}

NativeWindow::~NativeWindow() {
    abandonWindow();
}

void NativeWindow::abandonWindow() noexcept {
    if (handle_ == nullptr) {
        return;
    }
    const HWND window = std::exchange(handle_, nullptr);
    created_ = false;
    // From now on its messages get the default answers (windowProc finds no object).
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    ::DestroyWindow(window);
}

void NativeWindow::reportFailure(std::string_view message) {
    showMessageBox(::GetAncestor(handle_, GA_ROOT), BoxKind::Error,
                   applicationTitle(executablePath()), processing::errorReportText(message));
}

LRESULT NativeWindow::failed(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             const std::exception_ptr& failure) noexcept {
    if (!created_) {
        // Thrown again by create(), where it can be caught; the first failure says why.
        if (!creationFailure_) {
            creationFailure_ = failure;
        }
        if (message == WM_NCCREATE) {
            return FALSE;  // ends the creation
        }
        return message == WM_CREATE ? -1 : ::DefWindowProcW(window, message, wParam, lParam);
    }
    if (!reporting_) {
        reporting_ = true;
        try {
            reportFailure(messageOf(failure));
        } catch (...) {
            // Not even the report could be made: nothing more can be said, and the program ends
            // rather than go on with a window in an unknown state.
            ::PostQuitMessage(1);
        }
        reporting_ = false;
    }
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        if ((::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
            ::PostQuitMessage(1);  // the window is gone: nothing to go on with
        }
        return 0;
    }
    // A close whose handling failed is not carried out: the window stays as it was, also during
    // a pass, which a close waits for.
    if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK NativeWindow::windowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept {
    auto* self = reinterpret_cast<NativeWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        result = self->handleMessage(message, wParam, lParam);
    } catch (...) {
        result = self->failed(window, message, wParam, lParam, std::current_exception());
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
        self->created_ = false;
    }
    return result;
}
