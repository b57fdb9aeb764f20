#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// The GDI handles the window uses, each released by its owner when it goes.

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
// A font, a brush or a bitmap of the program's own (DeleteObject).
template <typename Handle>
using OwnedGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct ScreenDcReleaser {
    void operator()(HDC dc) const { ::ReleaseDC(nullptr, dc); }
};
// The screen's device context (GetDC), released when it goes.
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ScreenDcReleaser>;
inline ScreenDc screenDc() {
    return ScreenDc(::GetDC(nullptr));
}

struct MemoryDcDeleter {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
// A device context in memory like the screen's (CreateCompatibleDC), deleted when it goes.
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;
inline MemoryDc memoryDc() {
    return MemoryDc(::CreateCompatibleDC(screenDc().get()));
}

// An object (a font, a bitmap) selected into a device context; the one it took the place of is
// selected again when this goes, so that the object can be deleted after.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) {
            ::SelectObject(dc_, previous_);
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};
