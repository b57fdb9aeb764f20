// No C++ exception crosses a window procedure, where it would unwind through Windows' own
// frames: one thrown by a message's handler is shown in the error box and the window goes on,
// the message answered as Windows would have answered it, but a close not carried out; one
// thrown while the window is made, a control that Windows refuses among them, fails the start
// with its reason. A window goes with the object that made it, even one whose construction
// failed after the window was made.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "control_ids.h"
#include "message_boxes.h"
#include "native_window.h"
#include "win32_form1.h"

namespace {

constexpr UINT kThrowError = WM_APP;              // throws a std::runtime_error
constexpr UINT kThrowSomethingElse = WM_APP + 1;  // throws what is no std::exception
constexpr UINT kAnswer = WM_APP + 2;              // answers 7
constexpr LRESULT kAnswered = 7;

// A top-level window whose handlers throw on request, and for each message in `throwing`.
class ThrowingWindow final : public NativeWindow {
  public:
    explicit ThrowingWindow(bool throwWhenDestroyed = false, std::set<UINT> throwing = {})
        : throwWhenDestroyed_(throwWhenDestroyed), throwing_(std::move(throwing)) {
        WNDCLASSEXW style{};
        create(L"DataChangerThrowingWindow", style, 0, L"Throwing", WS_OVERLAPPEDWINDOW,
               RECT{0, 0, 200, 100}, nullptr, 0, "the window");
    }
    ~ThrowingWindow() override {
        if (handle() != nullptr) {
            ::DestroyWindow(handle());
        }
    }

  private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (throwing_.count(message) != 0) {
            throw std::runtime_error("Thrown by a handler");
        }
        switch (message) {
            case kThrowError:
                throw std::runtime_error("Thrown by a handler");
            case kThrowSomethingElse:
                throw 42;  // NOLINT(hicpp-exception-baseclass): what a careless library throws
            case kAnswer:
                return kAnswered;
            case WM_DESTROY:
                if (throwWhenDestroyed_) {
                    throw std::runtime_error("Thrown while the window goes");
                }
                break;
            default:
                break;
        }
        return ::DefWindowProcW(handle(), message, wParam, lParam);
    }

    bool throwWhenDestroyed_;
    std::set<UINT> throwing_;
};

// A top-level window whose construction fails once the window is made.
class FailingAfterItsWindow final : public NativeWindow {
  public:
    FailingAfterItsWindow() {
        WNDCLASSEXW style{};
        create(L"DataChangerFailingWindow", style, 0, L"Failing", WS_OVERLAPPEDWINDOW,
               RECT{0, 0, 200, 100}, nullptr, 0, "the window");
        throw std::runtime_error("Thrown after the window was made");
    }

  private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::DefWindowProcW(handle(), message, wParam, lParam);
    }
};

// The caption of the boxes: this program's name, as applicationTitle() makes it.
const wchar_t* const kTitle = L"win32_window_tests";

// Whether the thread's queue holds WM_QUIT, and with which status.
bool quitPosted(WPARAM& status) {
    MSG message{};
    if (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        status = message.wParam;
        return true;
    }
    return false;
}

struct WindowCount {
    const wchar_t* className;
    int windows;
};

BOOL CALLBACK countWindow(HWND window, LPARAM counted) {
    auto& count = *reinterpret_cast<WindowCount*>(counted);
    wchar_t kind[64] = {};
    ::GetClassNameW(window, kind, 64);
    count.windows += std::wstring(kind) == count.className ? 1 : 0;
    return TRUE;
}

// The number of this thread's top-level windows of a class.
int windowsOfClass(const wchar_t* className) {
    WindowCount count{className, 0};
    ::EnumThreadWindows(::GetCurrentThreadId(), &countWindow, reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

// An exception that crossed the procedure would end the test program (it is noexcept): that the
// boxes are seen and the window still answers is what shows that none did.
TEST(WindowProcedure, AThrowInAHandlerIsReportedAndTheWindowGoesOn) {
    ThrowingWindow window;
    const MessageBoxes boxes;
    EXPECT_EQ(::SendMessageW(window.handle(), kThrowError, 0, 0), 0);
    ::SendMessageW(window.handle(), kThrowSomethingElse, 0, 0);
    ASSERT_EQ(boxes.seen().size(), 2U);
    EXPECT_EQ(boxes.seen()[0].caption, kTitle);
    EXPECT_EQ(boxes.seen()[0].text, L"Thrown by a handler.");
    EXPECT_EQ(boxes.seen()[1].text, L"Unknown error.");

    EXPECT_EQ(::SendMessageW(window.handle(), kAnswer, 0, 0), kAnswered);
    WPARAM status = 0;
    EXPECT_FALSE(quitPosted(status));
}

// A message whose handler failed gets the answer Windows gives it (here the caption's length), as
// if the window had not handled it.
TEST(WindowProcedure, AMessageWhoseHandlerThrewGetsTheDefaultAnswer) {
    ThrowingWindow window(false, {WM_GETTEXTLENGTH});
    const MessageBoxes boxes;
    EXPECT_EQ(::SendMessageW(window.handle(), WM_GETTEXTLENGTH, 0, 0), 8);  // "Throwing"
    ASSERT_EQ(boxes.seen().size(), 1U);
    EXPECT_EQ(boxes.seen()[0].text, L"Thrown by a handler.");
}

// A close whose handling failed is not carried out, by the window's button or its menu's Close:
// the window stays, as it does while a pass runs.
TEST(WindowProcedure, ACloseWhoseHandlerThrewLeavesTheWindow) {
    for (const UINT message : {UINT{WM_CLOSE}, UINT{WM_SYSCOMMAND}}) {
        SCOPED_TRACE(message);
        ThrowingWindow window(false, {message});
        const MessageBoxes boxes;
        ::SendMessageW(window.handle(), message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
        EXPECT_TRUE(::IsWindow(window.handle()));
        EXPECT_EQ(boxes.seen().size(), 1U);
        WPARAM status = 0;
        EXPECT_FALSE(quitPosted(status));
    }
}

// The window goes with its object, although the object's own destructor never ran: none of its
// messages reaches what is left of the object (which would end the program), and the message
// loop goes on.
TEST(WindowProcedure, AThrowAfterTheWindowIsMadeLeavesNoWindow) {
    std::string reason;
    try {
        const FailingAfterItsWindow window;
    } catch (const std::runtime_error& error) {
        reason = error.what();
    }
    EXPECT_EQ(reason, "Thrown after the window was made");
    EXPECT_EQ(windowsOfClass(L"DataChangerFailingWindow"), 0);
    WPARAM status = 0;
    EXPECT_FALSE(quitPosted(status));
}

TEST(WindowProcedure, AThrowAsTheWindowGoesEndsTheMessageLoop) {
    const MessageBoxes boxes;
    std::optional<ThrowingWindow> window(std::in_place, true);
    window.reset();  // its WM_DESTROY throws
    ASSERT_EQ(boxes.seen().size(), 1U);
    EXPECT_EQ(boxes.seen()[0].text, L"Thrown while the window goes.");
    WPARAM status = 0;
    ASSERT_TRUE(quitPosted(status));
    EXPECT_EQ(status, 1U);
}

// Refuses the creation of the child window with one identifier, as Windows may when it is out
// of resources: a computer-based-training hook on this thread.
class RefusedControl {
  public:
    explicit RefusedControl(int id)
        : hook_(::SetWindowsHookExW(WH_CBT, &refuse, nullptr, ::GetCurrentThreadId())) {
        refused_ = id;
    }
    ~RefusedControl() { ::UnhookWindowsHookEx(hook_); }
    RefusedControl(const RefusedControl&) = delete;
    RefusedControl& operator=(const RefusedControl&) = delete;

  private:
    static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW& made = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            if ((made.style & WS_CHILD) != 0 &&
                reinterpret_cast<INT_PTR>(made.hMenu) == static_cast<INT_PTR>(refused_)) {
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline int refused_ = 0;
    HHOOK hook_;
};

TEST(WindowProcedure, AControlWindowsRefusesFailsTheStartWithItsName) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    for (const int id : {control_id::kMemo1, control_id::kPanel1, control_id::kButton2,
                         control_id::kGauge1, control_id::shareField(ShareColumn::Wanted, 3)}) {
        const std::string name = control_id::name(id);
        SCOPED_TRACE(name);
        std::string reason;
        {
            const RefusedControl refused(id);
            try {
                const Win32Form1 form;
            } catch (const std::runtime_error& error) {
                reason = error.what();
            }
        }
        EXPECT_EQ(reason.rfind("Windows could not create the control " + name + " (error ", 0), 0U)
            << reason;
        EXPECT_EQ(windowsOfClass(L"TForm1"), 0) << "the window that failed is still there";
        // The program's error box, which says why, is not ended at once by a WM_QUIT.
        WPARAM status = 0;
        EXPECT_FALSE(quitPosted(status));
    }
    {
        const Win32Form1 form;  // nothing refused: the window is made
        EXPECT_NE(form.handle(), nullptr);
    }
    // Its end, unlike a failed start's, ends the message loop.
    WPARAM status = 1;
    EXPECT_TRUE(quitPosted(status));
    EXPECT_EQ(status, 0U);
}

}  // namespace
