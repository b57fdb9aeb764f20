#include "display_scale.h"

#include "gdi_handles.h"

namespace display_scale {

namespace {

template <typename Function>
Function* user32Function(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the way to a system call
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

int systemDpi() {
    return ::GetDeviceCaps(screenDc().get(), LOGPIXELSY);
}

}  // namespace

int windowDpi(HWND window) {
    static auto* const getDpiForWindow = user32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    return systemDpi();
}

RECT outerRect(int left, int top, int width, int height, DWORD style, DWORD extendedStyle,
               int dpi) {
    static auto* const adjustForDpi =
        user32Function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT rect{left, top, left + width, top + height};
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi))) {
        rect = {left, top, left + width, top + height};
        ::AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
    }
    // The frame's top left corner, not the client area's, stands at the place asked for.
    ::OffsetRect(&rect, left - rect.left, top - rect.top);
    return rect;
}

LOGFONTW messageFont(int dpi) {
    static auto* const parametersForDpi =
        user32Function<BOOL WINAPI(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi != nullptr && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics,
                                                        &metrics, 0, static_cast<UINT>(dpi))) {
        return metrics.lfMessageFont;
    }
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = ::MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi());
    return metrics.lfMessageFont;
}

}  // namespace display_scale
