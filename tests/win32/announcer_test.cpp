// The notifications a screen reader speaks for the window: raised through UI Automation with the
// form's text and each announcement's kind, processing and activity, and nothing at all where
// the system lacks them; the window's typing pause and boxes, through the form's rules.
#include <gtest/gtest.h>
#include <uiautomationcore.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <string>
#include <vector>

#include "announcements.h"
#include "announcer.h"
#include "control_ids.h"
#include "message_boxes.h"
#include "message_loop.h"
#include "win32_form1.h"

namespace {

// The window's element, as UiaHostProviderFromHwnd hands it out: counts its references.
class ElementOfTheWindow final : public IRawElementProviderSimple {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID /*id*/, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* /*options*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID /*pattern*/,
                                                 IUnknown** /*provider*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID /*property*/,
                                               VARIANT* /*value*/) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** /*provider*/) override {
        return E_NOTIMPL;
    }

    ULONG references = 1;
};

struct Raised {
    HWND window;
    int kind;
    int processing;
    std::wstring text;
    std::wstring activity;
};

ElementOfTheWindow element;
HWND elementWindow = nullptr;
std::vector<Raised> raised;

HRESULT WINAPI hostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
    elementWindow = window;
    element.AddRef();
    *provider = &element;
    return S_OK;
}

HRESULT WINAPI raiseNotificationEvent(IRawElementProviderSimple* provider, int kind, int processing,
                                      BSTR text, BSTR activityId) {
    EXPECT_EQ(provider, &element);
    raised.push_back({elementWindow, kind, processing, std::wstring(text, ::SysStringLen(text)),
                      std::wstring(activityId, ::SysStringLen(activityId))});
    return S_OK;
}

class AnnouncerTest : public testing::Test {
  protected:
    AnnouncerTest() { raised.clear(); }
    ~AnnouncerTest() override {
        ::DestroyWindow(window_);
        EXPECT_EQ(element.references, 1U);  // every element handed out was released
    }

    const HWND window_ =
        ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
};

constexpr int kActionCompleted = 2;
constexpr int kOther = 4;
constexpr int kImportantMostRecent = 1;
constexpr int kMostRecent = 3;

TEST_F(AnnouncerTest, EachAnnouncementGoesOutAsItsKindProcessingAndActivity) {
    const Announcer announcer(window_, {hostProviderFromHwnd, raiseNotificationEvent});
    announcer.speak(announcements::kTotalChanged, L"Total, wanted share 9500");
    announcer.speak(announcements::kSharesCalculated, L"Shares calculated. Total 10000.");
    ASSERT_EQ(raised.size(), 2U);
    EXPECT_EQ(raised[0].window, window_);
    EXPECT_EQ(raised[0].text, L"Total, wanted share 9500");
    EXPECT_EQ(raised[0].kind, kOther);
    EXPECT_EQ(raised[0].processing, kMostRecent);
    EXPECT_EQ(raised[0].activity, L"datachanger.total");
    EXPECT_EQ(raised[1].text, L"Shares calculated. Total 10000.");
    EXPECT_EQ(raised[1].kind, kActionCompleted);
    EXPECT_EQ(raised[1].processing, kImportantMostRecent);
    EXPECT_EQ(raised[1].activity, L"datachanger.pass");
}

// Before Windows 10 version 1709 (and under Wine 8) uiautomationcore.dll has no notification
// event: the program runs on and says nothing.
TEST_F(AnnouncerTest, SaysNothingWhereTheSystemLacksTheNotification) {
    const UiaNotificationCalls system = UiaNotificationCalls::ofSystem();
    EXPECT_EQ(system.hostProviderFromHwnd == nullptr, system.raiseNotificationEvent == nullptr);
    for (const UiaNotificationCalls& calls :
         {UiaNotificationCalls{}, UiaNotificationCalls{hostProviderFromHwnd, nullptr}, system}) {
        const Announcer announcer(window_, calls);
        announcer.speak(announcements::kSharesCalculated, L"Shares calculated. Total 10000.");
        announcer.speak(announcements::kTotalChanged, L"Total, wanted share 9500");
    }
    EXPECT_TRUE(raised.empty());
}

// In the window: a total that typing changed is heard once the typing pauses, and a box that
// comes while it waits (the error report of the next field typed) drops it; the timer that then
// runs out says nothing.
TEST_F(AnnouncerTest, TheWindowTellsATypedTotalWhenTypingPausesAndABoxDropsIt) {
    using namespace std::chrono_literals;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    Win32Form1 form({hostProviderFromHwnd, raiseNotificationEvent});
    form.setTypingPause(100ms);
    const HWND panel1 = ::GetDlgItem(form.handle(), control_id::kPanel1);
    const auto type = [&](int party, const wchar_t* text) {
        ::SetWindowTextW(::GetDlgItem(panel1, control_id::shareField(ShareColumn::Wanted, party)),
                         text);
    };

    type(0, L"9000");
    type(0, L"9500");
    EXPECT_TRUE(raised.empty());
    handleMessagesFor(300ms);
    ASSERT_EQ(raised.size(), 1U);
    EXPECT_EQ(raised[0].window, form.handle());
    EXPECT_EQ(raised[0].text, L"Total, wanted share 9500");

    type(0, L"9600");
    {
        const MessageBoxes boxes;
        type(1, L"x");  // "'x' is not a valid integer value.", while 9600 waits
        EXPECT_EQ(boxes.seen().size(), 1U);
    }
    handleMessagesFor(300ms);
    EXPECT_EQ(raised.size(), 1U);
    ::DestroyWindow(form.handle());
}

}  // namespace
