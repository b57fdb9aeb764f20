#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "form_design.h"
#include "processing/roster.h"
#include "share_column.h"

// The design's places and sizes made real for one font at one resolution: every length of the
// design is scaled from 96 dots per inch to the window's, and grows where the font's measured
// text would not fit (a wider font, a larger system font). The arrangement stays the design's:
// the buttons in a row with the gauge below, the captions on the left of the share columns, the
// totals set apart under the last party. All lengths are in the front end's pixels.
namespace form_layout {

using form_design::Rect;

// What a front end measures in the font its controls are drawn with.
struct FontMeasures {
    int dpi = 96;                                    // the resolution the window is drawn at
    std::function<int(std::string_view)> textWidth;  // of UTF-8 text, in one line
    int lineHeight = 0;                              // of one line of text
    // What a control needs around its text, both sides together: frame, margins, the caret.
    int fieldFrameWidth = 0, fieldFrameHeight = 0;
    int buttonFrameWidth = 0, buttonFrameHeight = 0;
};

// The widest texts a share field and a total show in normal use.
inline constexpr std::array<std::string_view, 2> kWidestFieldTexts{"-10000", "100000"};

struct Layout {
    int panel2Height = 0;
    int panel1Width = 0;
    int clientWidth = 0;  // the window's client area at its first showing
    int clientHeight = 0;
    std::array<Rect, form_design::kButtons.size()> buttons{};  // in Panel2, as kButtons
    Rect gauge{};                                              // in Panel2
    Rect heading{};                                            // in Panel1, and so on below
    std::array<Rect, processing::kPartyCount + 1> captions{};  // the party rows, then "Total"
    std::array<std::array<Rect, processing::kPartyCount + 1>, 2> fields{};  // the totals last

    const Rect& field(ShareColumn column, int party) const {
        return fields[column == ShareColumn::Current ? 0 : 1][party];
    }
    const Rect& total(ShareColumn column) const { return field(column, processing::kPartyCount); }
};

Layout layOut(const FontMeasures& font);

// A length of the design, at 96 dots per inch, at `dpi`, rounded to the nearest pixel.
int scaled(int pixels, int dpi);

// A button's caption as it is shown: without the "&" that marks its access key.
std::string shownCaption(std::string_view caption);

}  // namespace form_layout
