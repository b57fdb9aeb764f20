// The real Win32 window at 96, 120, 144 and 192 dots per inch, each reached as a move to a
// monitor of that resolution (WM_DPICHANGED): every text it shows in a real run is whole, in the
// font the window really draws with.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_ids.h"
#include "win32_form1.h"

namespace {

std::wstring className(HWND control) {
    wchar_t name[64] = {};
    ::GetClassNameW(control, name, 64);
    return name;
}

std::wstring windowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text's size in the control's own font.
SIZE textSize(HWND control, const std::wstring& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return size;
}

// The control's place in its parent's client area.
RECT placeInParent(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Whether `inner` lies within `outer`; only across where the screen was too small for the
// window's full height (the end-to-end tests give it a screen large enough).
bool inside(const RECT& inner, const RECT& outer, bool wholeHeight) {
    return inner.left >= outer.left && inner.right <= outer.right &&
           (!wholeHeight || (inner.top >= outer.top && inner.bottom <= outer.bottom));
}

int width(const RECT& rect) {
    return rect.right - rect.left;
}

std::vector<HWND> children(HWND parent, const wchar_t* kind) {
    std::vector<HWND> found;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::lstrcmpiW(className(child).c_str(), kind) == 0) {
            found.push_back(child);
        }
    }
    return found;
}

void expectNothingCutOff(HWND window, int dpi, bool wholeHeight) {
    const HWND panel1 = ::GetDlgItem(window, control_id::kPanel1);
    const HWND panel2 = ::GetDlgItem(window, control_id::kPanel2);
    RECT panel1Area{}, panel2Area{};
    ::GetClientRect(panel1, &panel1Area);
    ::GetClientRect(panel2, &panel2Area);
    const std::vector<HWND> fields = children(panel1, L"Edit");
    ASSERT_EQ(fields.size(), 28U);

    for (const HWND field : fields) {
        const std::string name = control_id::name(::GetDlgCtrlID(field));
        EXPECT_TRUE(inside(placeInParent(field), panel1Area, wholeHeight)) << name;
        for (const std::wstring text : {L"-10000", L"100000"}) {
            ::SetWindowTextW(field, text.c_str());
            // The caret at the end scrolls a text that does not fit.
            ::SendMessageW(field, EM_SETSEL, text.size(), static_cast<LPARAM>(text.size()));
            ::SendMessageW(field, EM_SCROLLCARET, 0, 0);
            RECT textArea{};
            ::SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textArea));
            const SIZE size = textSize(field, text);
            EXPECT_LE(size.cx + 1, width(textArea)) << name << " at " << dpi;
            EXPECT_EQ(static_cast<short>(LOWORD(::SendMessageW(field, EM_POSFROMCHAR, 0, 0))),
                      textArea.left)
                << name << " scrolled at " << dpi;
            RECT client{};
            ::GetClientRect(field, &client);
            EXPECT_LE(size.cy, client.bottom) << name << " at " << dpi;
        }
    }

    for (const HWND label : children(panel1, L"Static")) {
        const std::wstring text = windowText(label);
        const RECT place = placeInParent(label);
        EXPECT_LE(textSize(label, text).cx, width(place))
            << control_id::name(::GetDlgCtrlID(label));
        EXPECT_TRUE(inside(place, panel1Area, wholeHeight))
            << control_id::name(::GetDlgCtrlID(label));
        for (const HWND field : fields) {
            RECT fieldPlace = placeInParent(field), overlap{};
            EXPECT_FALSE(::IntersectRect(&overlap, &place, &fieldPlace))
                << control_id::name(::GetDlgCtrlID(label)) << " under "
                << control_id::name(::GetDlgCtrlID(field));
        }
    }

    // A button's caption stands inside its edges and focus rectangle.
    const int edges = 4 * ::GetSystemMetrics(SM_CXEDGE);
    for (const HWND button : children(panel2, L"Button")) {
        std::wstring caption = windowText(button);
        caption.erase(caption.find(L'&'), 1);
        const RECT place = placeInParent(button);
        EXPECT_LE(textSize(button, caption).cx + edges, width(place)) << dpi;
        EXPECT_TRUE(inside(place, panel2Area, true));
    }
    const HWND gauge = ::GetDlgItem(panel2, control_id::kGauge1);
    EXPECT_LE(textSize(gauge, L"100%").cx + 2, width(placeInParent(gauge)));
    EXPECT_TRUE(inside(placeInParent(gauge), panel2Area, true));
}

TEST(LayoutWindow, NothingIsCutOffAtAnyResolution) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    Win32Form1 form;
    const HWND window = form.handle();
    const HWND field = ::GetDlgItem(::GetDlgItem(window, control_id::kPanel1),
                                    control_id::shareField(ShareColumn::Current, 0));
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        // Where Windows suggests the window to go: its place scaled to the new resolution.
        RECT suggested{10 * dpi / 96, 20 * dpi / 96, 10 * dpi / 96 + 768 * dpi / 96,
                       20 * dpi / 96 + 480 * dpi / 96};
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        RECT place{};
        ::GetWindowRect(window, &place);
        EXPECT_EQ(place.left, suggested.left);
        EXPECT_EQ(place.top, suggested.top);
        // Windows keeps a window within the largest size a user could drag it to.
        EXPECT_GE(width(place), std::min<int>(width(suggested), ::GetSystemMetrics(SM_CXMAXTRACK)));
        const bool wholeHeight = place.bottom - place.top < ::GetSystemMetrics(SM_CYMAXTRACK);
        // The font follows the resolution: 8 points are 11 pixels at 96 dots per inch (give or
        // take the rasteriser's rounding).
        TEXTMETRICW metrics{};
        const HDC dc = ::GetDC(field);
        const HGDIOBJ previous =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(field, WM_GETFONT, 0, 0)));
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, previous);
        ::ReleaseDC(field, dc);
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, 11 * dpi / 96, 1);
        expectNothingCutOff(window, dpi, wholeHeight);
    }
    ::DestroyWindow(window);
}

}  // namespace
