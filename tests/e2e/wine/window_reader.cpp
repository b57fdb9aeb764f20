// Test helper for the Windows end-to-end tests: prints, as one JSON document, the program's
// visible top-level windows in the Wine session with their caption, class and place, and
// every child control with its design name, text, state and place. Wine's message boxes do not
// copy their text to the clipboard, so this is how a test reads what the screen shows.
//
//   window_reader.exe                 the windows
//   window_reader.exe --accessible    what a screen reader in another process reads of each
//                                     control of the main window, by its design name
//   window_reader.exe --monitor-dpi   the dots per inch of the monitor the program opens on
//   window_reader.exe --indirect-string @FILE,-ID
//                                     the string a registry value of that form names (a
//                                     file type's FriendlyTypeName), in the user's language,
//                                     as Explorer reads it
#include <windows.h>

#include <oleacc.h>  // after windows.h, which it needs
#include <shlwapi.h>
#include <uiautomationclient.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

#include "command_line_words.h"
#include "control_ids.h"
#include "wide_text.h"

namespace {

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20U) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

// Asks the window for its text; a window that does not answer within a few seconds (a busy
// program) reads as "<busy>" rather than holding up the test.
std::string text(HWND window) {
    constexpr UINT kPatience = 5000;  // milliseconds
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kPatience,
                               &length)) {
        return "<busy>";
    }
    std::wstring buffer(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(),
                               reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG, kPatience,
                               &copied)) {
        return "<busy>";
    }
    buffer.resize(copied);
    return toUtf8(buffer);
}

std::string className(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return toUtf8(name);
}

std::string place(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return "[" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right - rect.left) + ", " + std::to_string(rect.bottom - rect.top) +
           "]";
}

// Whether a static control shows an icon (a message box keeps its icon control even when it has
// no icon to show).
bool showsIcon(HWND window) {
    if (className(window) != "Static" ||
        (::GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        return false;
    }
    DWORD_PTR icon = 0;
    return ::SendMessageTimeoutW(window, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon) != 0 &&
           icon != 0;
}

// Where a single-line field's text starts and ends, and the room it has between the margins,
// in the field's client area: a field too narrow for its text scrolls it (the caret stays in
// sight) or draws it past the right margin.
std::string textExtent(HWND window) {
    if (className(window) != "Edit" || (::GetWindowLongW(window, GWL_STYLE) & ES_MULTILINE) != 0) {
        return "";
    }
    const auto x = [window](WPARAM index) {
        DWORD_PTR position = 0;
        ::SendMessageTimeoutW(window, EM_POSFROMCHAR, index, 0, SMTO_ABORTIFHUNG, 5000, &position);
        return std::to_string(static_cast<short>(LOWORD(position)));
    };
    DWORD_PTR length = 0;
    DWORD_PTR margins = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    ::SendMessageTimeoutW(window, EM_GETMARGINS, 0, 0, SMTO_ABORTIFHUNG, 5000, &margins);
    RECT client{};
    ::GetClientRect(window, &client);
    return ", \"text_from\": " + x(0) + ", \"text_to\": " + x(length) + ", \"text_area\": [" +
           std::to_string(LOWORD(margins)) + ", " + std::to_string(client.right - HIWORD(margins)) +
           "]";
}

std::string describe(HWND window) {
    const int id = ::GetDlgCtrlID(window);
    return "{\"class\": " + jsonString(className(window)) + ", \"id\": " + std::to_string(id) +
           ", \"name\": " + jsonString(control_id::name(id)) +
           ", \"text\": " + jsonString(text(window)) +
           ", \"enabled\": " + (::IsWindowEnabled(window) ? "true" : "false") +
           ", \"visible\": " + (::IsWindowVisible(window) ? "true" : "false") +
           ", \"icon\": " + (showsIcon(window) ? "true" : "false") +
           ", \"style\": " + std::to_string(::GetWindowLongW(window, GWL_STYLE)) +
           ", \"place\": " + place(window) + textExtent(window) + "}";
}

BOOL CALLBACK addChild(HWND child, LPARAM list) {
    auto& children = *reinterpret_cast<std::string*>(list);
    children += (children.empty() ? "" : ", ") + describe(child);
    return TRUE;
}

// Only the program's windows: its main window and its message boxes.
BOOL CALLBACK addWindow(HWND window, LPARAM list) {
    const std::string kind = className(window);
    if (!::IsWindowVisible(window) || (kind != "TForm1" && kind != "#32770")) {
        return TRUE;
    }
    std::string children;
    ::EnumChildWindows(window, addChild, reinterpret_cast<LPARAM>(&children));
    auto& windows = *reinterpret_cast<std::string*>(list);
    windows += (windows.empty() ? "" : ",\n") + std::string("{\"class\": ") +
               jsonString(className(window)) + ", \"caption\": " + jsonString(text(window)) +
               ", \"place\": " + place(window) + ", \"children\": [" + children + "]}";
    return TRUE;
}

// The name Active Accessibility gives a control's client object, as a screen reader asks for it
// from another process; JSON null where it gives none.
std::string accessibleName(HWND control) {
    Microsoft::WRL::ComPtr<IAccessible> object;
    if (FAILED(::AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                            __uuidof(IAccessible),
                                            reinterpret_cast<void**>(object.GetAddressOf())))) {
        return "null";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (FAILED(object->get_accName(self, &name))) {
        return "null";
    }
    const std::string read = jsonString(toUtf8(std::wstring(name, ::SysStringLen(name))));
    ::SysFreeString(name);
    return read;
}

// UI Automation's flat calls, from the system's uiautomationcore.dll (Windows 7 and later; Wine
// 8 has them but answers E_NOTIMPL for another process's window, Wine 10 answers).
struct UiaCalls {
    using NodeFromHandle = HRESULT(WINAPI*)(HWND, void**);
    using GetPropertyValue = HRESULT(WINAPI*)(void*, PROPERTYID, VARIANT*);
    using NodeRelease = BOOL(WINAPI*)(void*);
    NodeFromHandle nodeFromHandle = nullptr;
    GetPropertyValue getPropertyValue = nullptr;
    NodeRelease nodeRelease = nullptr;

    static UiaCalls ofSystem() {
        UiaCalls calls;
        const HMODULE module =
            ::LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) {
            return calls;
        }
        // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the way to a system call
        calls.nodeFromHandle = reinterpret_cast<NodeFromHandle>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, "UiaNodeFromHandle")));
        calls.getPropertyValue = reinterpret_cast<GetPropertyValue>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, "UiaGetPropertyValue")));
        calls.nodeRelease = reinterpret_cast<NodeRelease>(
            reinterpret_cast<void (*)()>(::GetProcAddress(module, "UiaNodeRelease")));
        // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
        return calls;
    }
};

// The name UI Automation gives a control; JSON null where the system has no UI Automation for
// another process's window (Wine 8).
std::string automationName(const UiaCalls& uia, HWND control) {
    void* node = nullptr;
    if (uia.nodeFromHandle == nullptr || uia.getPropertyValue == nullptr ||
        uia.nodeRelease == nullptr || FAILED(uia.nodeFromHandle(control, &node)) ||
        node == nullptr) {
        return "null";
    }
    VARIANT name{};
    std::string read = "null";
    if (SUCCEEDED(uia.getPropertyValue(node, UIA_NamePropertyId, &name)) && name.vt == VT_BSTR) {
        read = jsonString(toUtf8(std::wstring(name.bstrVal, ::SysStringLen(name.bstrVal))));
    }
    ::VariantClear(&name);
    uia.nodeRelease(node);
    return read;
}

struct AccessibleListing {
    UiaCalls uia;
    std::string entries;
};

BOOL CALLBACK addAccessibleChild(HWND child, LPARAM list) {
    auto& listing = *reinterpret_cast<AccessibleListing*>(list);
    listing.entries += std::string(listing.entries.empty() ? "" : ",\n") +
                       jsonString(control_id::name(::GetDlgCtrlID(child))) +
                       ": {\"msaa\": " + accessibleName(child) +
                       ", \"uia\": " + automationName(listing.uia, child) + "}";
    return TRUE;
}

// The string an indirect string ("@C:\\...\\datachanger.exe,-102") names, as a JSON string; JSON
// null where Windows cannot load it.
std::string indirectString(const std::wstring& reference) {
    wchar_t loaded[1024] = {};
    if (FAILED(::SHLoadIndirectString(reference.c_str(), loaded, 1024, nullptr))) {
        return "null";
    }
    return jsonString(toUtf8(loaded));
}

// Whether this reader is aware of each monitor's resolution, as its manifest declares. Only then
// are the places it prints the screen's own pixels: Windows (and Wine since version 9) give an
// unaware program every place scaled back to 96 dots per inch, so that a window at 120 would
// seem to be where it would stand at 96 and its text as large as there.
bool awareOfEachMonitor() {
    constexpr int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the way to a system call
    auto* const threadContext = reinterpret_cast<HANDLE WINAPI (*)()>(
        reinterpret_cast<void (*)()>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto* const awareness = reinterpret_cast<int WINAPI (*)(HANDLE)>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    return threadContext != nullptr && awareness != nullptr &&
           awareness(threadContext()) == kPerMonitorAware;
}

// The resolution of the primary monitor, where the program's window opens, as Windows tells a
// program aware of each monitor's resolution (shcore.dll's GetDpiForMonitor, from Windows 8.1);
// 0 where it cannot be told.
int monitorDpi() {
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    const HMODULE shcore = ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shcore == nullptr) {
        return 0;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the way to a system call
    auto* const dpiForMonitor = reinterpret_cast<HRESULT WINAPI (*)(HMONITOR, int, UINT*, UINT*)>(
        reinterpret_cast<void (*)()>(::GetProcAddress(shcore, "GetDpiForMonitor")));
    const HMONITOR primary = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT dpiX = 0;
    UINT dpiY = 0;
    const bool told =
        dpiForMonitor != nullptr && SUCCEEDED(dpiForMonitor(primary, kEffectiveDpi, &dpiX, &dpiY));
    ::FreeLibrary(shcore);
    return told ? static_cast<int>(dpiY) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!awareOfEachMonitor()) {
        std::fputs(
            "window_reader is not aware of each monitor's resolution: its manifest is "
            "missing or wrong\n",
            stderr);
        return 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--monitor-dpi") {
        std::printf("%d\n", monitorDpi());
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--indirect-string") {
        std::printf("%s\n", indirectString(commandLineArguments().at(1).wstring()).c_str());
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--accessible") {
        const HWND form = ::FindWindowW(L"TForm1", nullptr);
        if (form == nullptr || FAILED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
            std::fputs("window_reader: no main window, or no COM\n", stderr);
            return 1;
        }
        AccessibleListing listing{UiaCalls::ofSystem(), ""};
        ::EnumChildWindows(form, addAccessibleChild, reinterpret_cast<LPARAM>(&listing));
        std::printf("{%s}\n", listing.entries.c_str());
        return 0;
    }
    std::string windows;
    ::EnumWindows(addWindow, reinterpret_cast<LPARAM>(&windows));
    std::printf("[%s]\n", windows.c_str());
    return 0;
}
