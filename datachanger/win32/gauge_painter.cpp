#include "gauge_painter.h"

#include "gauge_face.h"
#include "gdi_handles.h"
#include "wide_text.h"

namespace {

using Brush = OwnedGdiObject<HBRUSH>;

Brush solid(gauge_face::Colour colour) {
    return Brush(::CreateSolidBrush(RGB(colour.red, colour.green, colour.blue)));
}

gauge_face::Colour systemColour(int index) {
    const COLORREF colour = ::GetSysColor(index);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// Whether the user has turned high contrast on.
bool highContrastOn() {
    HIGHCONTRASTW setting{};
    setting.cbSize = sizeof setting;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) != 0 &&
           (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace

void paintGauge(const DRAWITEMSTRUCT& item, int percent) {
    const gauge_face::Colours colours = gauge_face::colours(
        highContrastOn(), {systemColour(COLOR_HIGHLIGHT), systemColour(COLOR_WINDOW),
                           systemColour(COLOR_WINDOWTEXT)});
    const HDC dc = item.hDC;
    const RECT& outline = item.rcItem;
    ::FrameRect(dc, &outline, solid(colours.frame).get());
    RECT inside{outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1};
    ::FillRect(dc, &inside, solid(colours.toDo).get());
    RECT done = inside;
    done.right = inside.left + gauge_face::doneWidth(inside.right - inside.left, percent);
    ::FillRect(dc, &done, solid(colours.done).get());
    const std::wstring text = toWide(gauge_face::text(percent));
    // The window's font, which the control keeps; the device context comes with the system's.
    const Selection font(dc,
                         reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(colours.text.red, colours.text.green, colours.text.blue));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
