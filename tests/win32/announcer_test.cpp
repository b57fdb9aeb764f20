// The notifications a screen reader speaks for the window: raised through UI Automation with the
// form's text, at once or when typing pauses, and nothing at all where the system lacks them.
#include <windows.h>

#include <gtest/gtest.h>
#include <uiautomationcore.h>

#include <chrono>
#include <string>
#include <vector>

#include "announcer.h"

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

// Handles the thread's messages, the timers' among them, for a pause in typing and a half.
void waitOutATypingPause() {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(Announcer::kTypingPauseMilliseconds * 3 / 2);
    while (std::chrono::steady_clock::now() < end) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&message);
        }
        ::Sleep(10);
    }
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

TEST_F(AnnouncerTest, RaisesTheNotificationAtOnceOrWhenTypingPauses) {
    {
        Announcer announcer(window_, {hostProviderFromHwnd, raiseNotificationEvent});
        announcer.announce(L"Total, wanted share 9000", Announcement::WhenTypingPauses);
        announcer.announce(L"Total, wanted share 9500", Announcement::WhenTypingPauses);
        EXPECT_TRUE(raised.empty());
        waitOutATypingPause();
        ASSERT_EQ(raised.size(), 1U);  // the latest only
        EXPECT_EQ(raised[0].window, window_);
        EXPECT_EQ(raised[0].text, L"Total, wanted share 9500");
        EXPECT_EQ(raised[0].kind, kOther);
        EXPECT_EQ(raised[0].processing, kMostRecent);

        // Spoken at once, the end of a pass drops a total still waiting.
        announcer.announce(L"Total, wanted share 9600", Announcement::WhenTypingPauses);
        announcer.announce(L"Shares calculated. Total 10000.", Announcement::Now);
        ASSERT_EQ(raised.size(), 2U);
        EXPECT_EQ(raised[1].text, L"Shares calculated. Total 10000.");
        EXPECT_EQ(raised[1].kind, kActionCompleted);
        EXPECT_EQ(raised[1].processing, kImportantMostRecent);
        EXPECT_NE(raised[1].activity, raised[0].activity);

        announcer.announce(L"Total, wanted share 1", Announcement::WhenTypingPauses);
        announcer.drop();  // as a box does
        waitOutATypingPause();
        EXPECT_EQ(raised.size(), 2U);
        announcer.announce(L"Total, wanted share 2", Announcement::WhenTypingPauses);
    }  // its timer goes with it
    waitOutATypingPause();
    EXPECT_EQ(raised.size(), 2U);
}

// Before Windows 10 version 1709 (and under Wine 8) uiautomationcore.dll has no notification
// event: the program runs on and says nothing.
TEST_F(AnnouncerTest, SaysNothingWhereTheSystemLacksTheNotification) {
    const UiaNotificationCalls system = UiaNotificationCalls::ofSystem();
    EXPECT_EQ(system.hostProviderFromHwnd == nullptr, system.raiseNotificationEvent == nullptr);
    for (const UiaNotificationCalls& calls :
         {UiaNotificationCalls{}, UiaNotificationCalls{hostProviderFromHwnd, nullptr}, system}) {
        Announcer announcer(window_, calls);
        announcer.announce(L"Shares calculated. Total 10000.", Announcement::Now);
        announcer.announce(L"Total, wanted share 9500", Announcement::WhenTypingPauses);
        waitOutATypingPause();
    }
    EXPECT_TRUE(raised.empty());
}

}  // namespace
