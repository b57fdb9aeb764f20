#include "gauge_painter.h"

#include <memory>
#include <type_traits>

#include "gauge_face.h"
#include "wide_text.h"

namespace {

struct BrushDeleter {
    void operator()(HBRUSH brush) const { ::DeleteObject(brush); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

Brush solid(gauge_face::Colour colour) {
    return Brush(::CreateSolidBrush(RGB(colour.red, colour.green, colour.blue)));
}

}  // namespace

void paintGauge(const DRAWITEMSTRUCT& item, int percent) {
    const HDC dc = item.hDC;
    const RECT& outline = item.rcItem;
    ::FrameRect(dc, &outline, solid(gauge_face::kFrame).get());
    RECT inside{outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1};
    ::FillRect(dc, &inside, solid(gauge_face::kToDo).get());
    RECT done = inside;
    done.right = inside.left + gauge_face::doneWidth(inside.right - inside.left, percent);
    ::FillRect(dc, &done, solid(gauge_face::kDone).get());
    const std::wstring text = toWide(gauge_face::text(percent));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(gauge_face::kText.red, gauge_face::kText.green, gauge_face::kText.blue));
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
