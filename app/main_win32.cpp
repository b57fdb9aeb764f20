#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <objbase.h>

#include "win32_form1.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    // COM on the window's thread: the controls' accessible objects are handed to screen readers
    // in other processes through it.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    Win32Form1 form;
    ::ShowWindow(form.handle(), showCommand);
    ::UpdateWindow(form.handle());

    // Tab, Shift+Tab and the arrow keys move between the controls, as in a dialog box.
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(form.handle(), &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    ::CoUninitialize();
    return static_cast<int>(message.wParam);
}
