#pragma once

#include <windows.h>

#include <oleauto.h>  // after windows.h, which it needs

#include <string>

#include "form_controls.h"

struct IRawElementProviderSimple;

// The two calls of UI Automation that have a screen reader (Narrator, NVDA, JAWS) speak a text
// for a window: the window's own element, and the notification event raised for it.
struct UiaNotificationCalls {
    using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND window,
                                                  IRawElementProviderSimple** provider);
    // kind and processing are UI Automation's NotificationKind and NotificationProcessing.
    using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind,
                                                    int processing, BSTR text, BSTR activityId);

    HostProviderFromHwnd hostProviderFromHwnd = nullptr;
    RaiseNotificationEvent raiseNotificationEvent = nullptr;

    // The system's, from uiautomationcore.dll in the system folder: the notification event came
    // with Windows 10 version 1709, and where the system lacks it both are none.
    static UiaNotificationCalls ofSystem();
};

// Has the operator's screen reader speak short texts for the window, with nothing shown, by UI
// Automation's notification event; where the system has no such event, says nothing.
class Announcer {
  public:
    explicit Announcer(HWND window, UiaNotificationCalls calls = UiaNotificationCalls::ofSystem());
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void announce(std::wstring text, Announcement when);
    // Drops an announcement still waiting for typing to pause.
    void drop();

    // How long typing has to pause for a waiting announcement to be spoken.
    static constexpr UINT kTypingPauseMilliseconds = 1000;

  private:
    static void CALLBACK typingPaused(HWND window, UINT message, UINT_PTR timer, DWORD time);
    UINT_PTR timerId() const { return reinterpret_cast<UINT_PTR>(this); }
    void speak(const std::wstring& text, Announcement when) const;

    HWND window_;
    UiaNotificationCalls calls_;
    std::wstring waiting_;
};
