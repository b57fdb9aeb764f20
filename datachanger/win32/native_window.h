#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

// The owner of one window and its procedure: the static procedure finds the object that created
// the window (stored at WM_NCCREATE) and hands it every message. No global window state. The
// window goes with its object at the latest: a window that is still there when the object goes
// is destroyed without any of its messages reaching the object.
//
// No exception crosses the procedure, where it would unwind through Windows' own frames. One
// thrown while the window is being created makes the creation fail, and create() throws it
// again on its caller's side; one thrown later is reported (reportFailure) and the window goes
// on, the message answered as if the object had not handled it (DefWindowProcW), but for a
// close, which is not carried out; one thrown while the window is destroyed, if it is
// top-level, ends the program's message loop with status 1.
class NativeWindow {
  public:
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND handle() const { return handle_; }

  protected:
    NativeWindow() = default;
    virtual ~NativeWindow();

    // Registers the class once per process and creates the window. Throws what a handler threw
    // during the creation, or std::runtime_error, naming `what` ("the window", "the control
    // Panel1"), when Windows makes no window.
    void create(const wchar_t* className, const WNDCLASSEXW& style, DWORD extendedStyle,
                const wchar_t* caption, DWORD windowStyle, RECT place, HWND parent, int id,
                std::string_view what);
    // Whether create() has made the window: false while its creation is under way, and after
    // a creation that failed.
    bool created() const { return created_; }
    // Destroys the window, if there is one, without any of its messages reaching this object:
    // for a derived class whose construction fails after create(), whose members would be gone
    // before this class's destructor destroyed the window.
    void abandonWindow() noexcept;

    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // Shows the message of a failure that a handler threw: by default in the program's error
    // box, over the window's top-level window. Called with no other report on screen.
    virtual void reportFailure(std::string_view message);

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    // What the procedure answers for a message whose handler threw `failure`.
    LRESULT failed(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                   const std::exception_ptr& failure) noexcept;

    HWND handle_ = nullptr;
    bool created_ = false;
    bool reporting_ = false;  // a report is on screen: failures meanwhile are not shown again
    std::exception_ptr creationFailure_;
};

// Throws the failure of a window that Windows did not create, with the reason it gave:
// "Windows could not create the control Button2 (error 1400)."
[[noreturn]] void throwCreationFailure(std::string_view what, DWORD error);
