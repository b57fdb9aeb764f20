#pragma once

#include <windows.h>

#include <oleauto.h>  // after windows.h, which it needs

#include <string>

#include "announcements.h"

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

    // The end of an action is a finished action that no later notification may hide; anything
    // else is a state of which only the latest counts. The activity names what it is about.
    void speak(const announcements::Announcement& what, const std::wstring& text) const;

  private:
    HWND window_;
    UiaNotificationCalls calls_;
};
