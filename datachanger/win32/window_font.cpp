#include "window_font.h"

#include <cwchar>

#include "display_scale.h"
#include "form_design.h"

namespace {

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
    std::wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(screen, &wanted, noteTrueType, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

OwnedFont windowFont(int dpi) {
    for (const wchar_t* family : {L"Microsoft Sans Serif", L"MS Sans Serif"}) {
        if (installedAsTrueType(family)) {
            return OwnedFont(::CreateFontW(
                -::MulDiv(form_design::kFontPixels, dpi, USER_DEFAULT_SCREEN_DPI), 0, 0, 0,
                FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, family));
        }
    }
    const LOGFONTW message = display_scale::messageFont(dpi);
    return OwnedFont(::CreateFontIndirectW(&message));
}
