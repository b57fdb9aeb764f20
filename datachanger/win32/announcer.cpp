#include "announcer.h"

#include <uiautomationcore.h>
#include <wrl/client.h>

#include "wide_text.h"

namespace {

// UI Automation's NotificationKind and NotificationProcessing, as Windows 10 version 1709 set
// them.
constexpr int kActionCompleted = 2;      // NotificationKind_ActionCompleted
constexpr int kOther = 4;                // NotificationKind_Other
constexpr int kImportantMostRecent = 1;  // NotificationProcessing_ImportantMostRecent
constexpr int kMostRecent = 3;           // NotificationProcessing_MostRecent

// What a looked-up entry point is: GetProcAddress's type, through the one that stands for any.
template <typename Call>
Call entryPoint(HMODULE module, const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// A text handed to UI Automation, freed when it goes.
class OwnedBstr {
  public:
    explicit OwnedBstr(const std::wstring& text)
        : text_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~OwnedBstr() { ::SysFreeString(text_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR get() const { return text_; }

  private:
    BSTR text_;
};

}  // namespace

UiaNotificationCalls UiaNotificationCalls::ofSystem() {
    // By its full path in the system folder: never a file of that name beside the program.
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = ::GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    path += L"\\uiautomationcore.dll";
    const HMODULE module = ::LoadLibraryW(path.c_str());  // kept for the program's life
    if (module == nullptr) {
        return {};
    }
    UiaNotificationCalls calls;
    calls.hostProviderFromHwnd =
        entryPoint<HostProviderFromHwnd>(module, "UiaHostProviderFromHwnd");
    calls.raiseNotificationEvent =
        entryPoint<RaiseNotificationEvent>(module, "UiaRaiseNotificationEvent");
    if (calls.hostProviderFromHwnd == nullptr || calls.raiseNotificationEvent == nullptr) {
        return {};
    }
    return calls;
}

Announcer::Announcer(HWND window, UiaNotificationCalls calls) : window_(window), calls_(calls) {}

void Announcer::speak(const announcements::Announcement& what, const std::wstring& text) const {
    if (calls_.raiseNotificationEvent == nullptr) {
        return;
    }
    Microsoft::WRL::ComPtr<IRawElementProviderSimple> provider;
    if (FAILED(calls_.hostProviderFromHwnd(window_, provider.GetAddressOf())) || !provider) {
        return;
    }
    const OwnedBstr spoken(text);
    const OwnedBstr activity(toWide(what.activity));
    calls_.raiseNotificationEvent(provider.Get(), what.endsAnAction ? kActionCompleted : kOther,
                                  what.endsAnAction ? kImportantMostRecent : kMostRecent,
                                  spoken.get(), activity.get());
}
