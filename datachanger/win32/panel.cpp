#include "panel.h"

#include "control_ids.h"
#include "processing/text/translation.h"

Panel::Panel(HWND parent, int id) {
    WNDCLASSEXW style{};
    style.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    style.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // Tab and the arrow keys move into and through the panel's controls.
    create(L"DataChangerPanel", style, WS_EX_CONTROLPARENT, L"",
           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0}, parent, id,
           // TRANSLATORS: put into "Windows could not create {1} (error {2})."; {1} is the
           // control's name in the design, "Button1", which stays as it is.
           processing::filled(processing::translated("the control {1}"), {control_id::name(id)}));
}

LRESULT Panel::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
            return ::SendMessageW(::GetParent(handle()), message, wParam, lParam);
        default:
            return ::DefWindowProcW(handle(), message, wParam, lParam);
    }
}
