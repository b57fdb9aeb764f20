/*
 * Picks the window's font for a resolution and measures how wide text comes out in a font. The
 * choice tries two family names in order, taking the first that font enumeration reports as
 * TrueType, and otherwise uses the system's message font. The measurement compares the advance GDI
 * reports with the pixels actually drawn in an off-screen bitmap, and returns the larger.
 */
#include "window_font.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "display_scale.h"
#include "form_design.h"
#include "form_layout.h"
#include "gdi_handles.h"

namespace {

// `found` carries the address of the caller's bool, which stays false unless a TrueType match
// turns up.
int CALLBACK noteTrueType(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD type,
                          LPARAM found) {
    if ((type & TRUETYPE_FONTTYPE) != 0) {
        *reinterpret_cast<bool*>(found) = true;
        return 0;  // enough
    }
    return 1;
}

bool installedAsTrueType(const wchar_t* family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // Copying one character less than the array holds leaves the zeroed last one as terminator,
    // even for a name that is too long.
    std::wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    const ScreenDc screen = screenDc();
    ::EnumFontFamiliesExW(screen.get(), &wanted, noteTrueType, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

OwnedFont windowFont(int dpi) {
    for (const wchar_t* family : {L"Microsoft Sans Serif", L"MS Sans Serif"}) {
        if (installedAsTrueType(family)) {
            // A negative height asks for that character height in pixels; a positive one would be
            // taken as cell height, including internal leading.
            return OwnedFont(::CreateFontW(-form_layout::scaled(form_design::kFontPixels, dpi), 0,
                                           0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                           DEFAULT_PITCH | FF_SWISS, family));
        }
    }
    const LOGFONTW message = display_scale::messageFont(dpi);
    return OwnedFont(::CreateFontIndirectW(&message));
}

int drawnTextWidth(HFONT font, std::wstring_view text) {
    const MemoryDc memory = memoryDc();
    const HDC dc = memory.get();
    const Selection selectedFont(dc, font);
    SIZE advance{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &advance);

    // Drawn black on white into a bitmap twice as wide as the advance; the rightmost column with
    // anything drawn in it is where the text ends.
    const int width = 2 * advance.cx + advance.cy;
    const int height = advance.cy;
    BITMAPINFO format{};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding between
    // rows, so `y * width + x` finds a pixel.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const OwnedGdiObject<HBITMAP> bitmap(
        ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The advance stands if no bitmap can be made.
    int drawn = advance.cx;
    if (bitmap != nullptr && width > 0 && height > 0) {
        const Selection selectedBitmap(dc, bitmap.get());
        RECT area{0, 0, width, height};
        ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area,
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        ::GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        const auto inked = [&](int x) {
            for (int y = 0; y < height; ++y) {
                // The top byte of a pixel holds no colour, so it is masked off before comparing
                // with white.
                if ((pixels[y * width + x] & 0xFFFFFFU) != 0xFFFFFFU) {
                    return true;
                }
            }
            return false;
        };
        int x = width - 1;
        while (x >= 0 && !inked(x)) {
            --x;
        }
        // Column x needs a width of x + 1, and the clear column makes x + 2: with an advance of 40
        // and last ink in column 41, the result is 43. Without ink x is -1 and the advance wins.
        drawn = std::max(drawn, x + 2);
    }
    return drawn;
}
