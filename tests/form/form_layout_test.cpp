// The window's layout for a font at a resolution: the design itself where its pixels fit the
// font, scaled with the resolution, and grown, in the same arrangement, where they do not.
#include "form_layout.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "form_design.h"
#include "processing/roster.h"

using form_design::Rect;
using form_layout::FontMeasures;
using form_layout::Layout;
using processing::kPartyCount;

namespace form_design {

// It sits in form_design, Rect's own namespace, because GoogleTest finds a printer by
// argument-dependent lookup. Defined in the unnamed namespace below, it would not be found, and a
// failed comparison would not print the four numbers.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

}  // namespace form_design

namespace {

// The edge is exclusive, one past the last pixel: a field at 136 that is 41 wide ends at 177.
int right(const Rect& r) {
    return r.left + r.width;
}
int bottom(const Rect& r) {
    return r.top + r.height;
}
// The comparisons are strict, so rectangles that only share an edge do not overlap. A rectangle
// with some width and height does overlap itself.
bool overlap(const Rect& a, const Rect& b) {
    return a.left < right(b) && b.left < right(a) && a.top < bottom(b) && b.top < bottom(a);
}

// A font whose every character is `advance` pixels wide, at `dpi`, with frames as a classic
// Windows style draws them at that resolution.
FontMeasures monospaced(int dpi, int advance, int lineHeight) {
    FontMeasures font;
    font.dpi = dpi;
    // The advance is captured by value because the function outlives this call. The width counts
    // bytes, so an accented letter in UTF-8 measures as two characters.
    font.textWidth = [advance](std::string_view text) {
        return advance * static_cast<int>(text.size());
    };
    font.lineHeight = lineHeight;
    // Multiplying before dividing keeps the fraction until the end: at 120 dpi this gives 720 / 96
    // = 7, where 120 / 96 first would leave the frame at 6.
    font.fieldFrameWidth = 6 * dpi / 96;
    font.fieldFrameHeight = 6 * dpi / 96;
    font.buttonFrameWidth = 12 * dpi / 96;
    font.buttonFrameHeight = 8 * dpi / 96;
    return font;
}

TEST(FormLayout, IsTheDesignWhereTheFontFitsIt) {
    // At 96 dpi the scale is 1, so the design's own pixels are expected. Convert/Save, for
    // example, needs 12 × 5 + 12 = 72 pixels and its button has 75.
    const Layout layout = form_layout::layOut(monospaced(96, 5, 13));
    EXPECT_EQ(layout.clientWidth, 760);
    EXPECT_EQ(layout.clientHeight, 453);
    EXPECT_EQ(layout.panel2Height, 57);
    EXPECT_EQ(layout.panel1Width, 232);
    for (std::size_t i = 0; i < form_design::kButtons.size(); ++i) {
        EXPECT_EQ(layout.buttons[i], form_design::kButtons[i].place) << i;
    }
    EXPECT_EQ(layout.gauge, form_design::kGauge);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(layout.heading, (Rect{136, 0, 80, 13}));
    // The design's table: rows 24 apart from 16, captions 8 lower, the totals at 360.
    for (int party = 0; party < kPartyCount; ++party) {
        EXPECT_EQ(layout.field(ShareColumn::Current, party), (Rect{136, 16 + 24 * party, 41, 21}));
        EXPECT_EQ(layout.field(ShareColumn::Wanted, party), (Rect{184, 16 + 24 * party, 41, 21}));
        EXPECT_EQ(layout.captions[party].top, 24 + 24 * party);
        EXPECT_EQ(layout.captions[party].left, 0);
    }
    EXPECT_EQ(layout.total(ShareColumn::Current), (Rect{136, 360, 41, 21}));
    EXPECT_EQ(layout.total(ShareColumn::Wanted), (Rect{184, 360, 41, 21}));
    // The entry after the last party is the total's caption, 8 below its fields like the others:
    // 360 + 8.
    EXPECT_EQ(layout.captions[kPartyCount].top, 368);
}

TEST(FormLayout, ScalesTheDesignWithTheResolution) {
    // At 144 dpi the scale is 1.5, and this font still fits: Convert/Save needs 12 × 7 + 18 = 102
    // of 113 pixels. Halves round up, as in 57 × 1.5 = 85.5, which becomes 86.
    const Layout layout = form_layout::layOut(monospaced(144, 7, 19));
    EXPECT_EQ(layout.clientWidth, 1140);
    EXPECT_EQ(layout.clientHeight, 680);  // 453 × 1.5, rounded
    EXPECT_EQ(layout.panel2Height, 86);
    EXPECT_EQ(layout.buttons[2], (Rect{0, 0, 113, 38}));    // Load
    EXPECT_EQ(layout.buttons[1], (Rect{120, 0, 113, 38}));  // Convert/Save
    EXPECT_EQ(layout.gauge, (Rect{0, 48, 398, 26}));
    EXPECT_EQ(layout.field(ShareColumn::Wanted, 12), (Rect{276, 24 + 36 * 12, 62, 32}));
    // The total's top is 24 + 432 + 84 = 540, the design's 360 × 1.5.
    EXPECT_EQ(layout.total(ShareColumn::Current), (Rect{204, 24 + 36 * 12 + 84, 62, 32}));
}

// Whatever the font: every text has its room, nothing overlaps, the design's spaces stay between
// the controls, everything is inside its panel.
TEST(FormLayout, GivesEveryTextItsRoom) {
    const struct {
        const char* font;
        FontMeasures measures;
    } cases[] = {
        {"the design's font", monospaced(96, 5, 13)},
        {"a wider font", monospaced(96, 8, 15)},
        {"a much larger font", monospaced(96, 14, 26)},
        {"a wider font at 120 dpi", monospaced(120, 10, 18)},
        {"a wider font at 192 dpi", monospaced(192, 16, 30)},
    };
    for (const auto& [name, font] : cases) {
        SCOPED_TRACE(name);
        const Layout layout = form_layout::layOut(font);
        // Both panels start at 0, 0 because each control's place is relative to its own panel.
        // Panel 1 gets the height that panel 2 leaves.
        const Rect panel1{0, 0, layout.panel1Width, layout.clientHeight - layout.panel2Height};
        const Rect panel2{0, 0, layout.clientWidth, layout.panel2Height};
        const auto inside = [](const Rect& inner, const Rect& outer) {
            return inner.left >= outer.left && inner.top >= outer.top &&
                   right(inner) <= right(outer) && bottom(inner) <= bottom(outer);
        };

        std::vector<Rect> fields;
        for (const auto& column : layout.fields) {
            for (const Rect& field : column) {
                // Which text is widest depends on the font, so the field must hold every
                // candidate, with its frame added.
                for (const std::string_view text : form_layout::kWidestFieldTexts) {
                    EXPECT_GE(field.width, font.textWidth(text) + font.fieldFrameWidth) << field;
                }
                EXPECT_GE(field.height, font.lineHeight + font.fieldFrameHeight);
                EXPECT_TRUE(inside(field, panel1)) << field;
                fields.push_back(field);
            }
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a field with itself, which
            // would count as an overlap.
            for (std::size_t j = i + 1; j < fields.size(); ++j) {
                EXPECT_FALSE(overlap(fields[i], fields[j])) << fields[i] << fields[j];
            }
        }

        std::vector<std::pair<std::string, Rect>> labels{
            {std::string(form_design::kHeading), layout.heading},
            {std::string(processing::kTotals.caption), layout.captions[kPartyCount]}};
        for (int party = 0; party < kPartyCount; ++party) {
            labels.emplace_back(processing::kRoster[party].caption, layout.captions[party]);
        }
        for (const auto& [text, place] : labels) {
            EXPECT_GE(place.width, font.textWidth(text)) << text;
            EXPECT_GE(place.height, font.lineHeight) << text;
            EXPECT_TRUE(inside(place, panel1)) << text << place;
            for (const Rect& field : fields) {
                EXPECT_FALSE(overlap(place, field)) << text << place << field;
            }
        }

        for (std::size_t i = 0; i < form_design::kButtons.size(); ++i) {
            const Rect& button = layout.buttons[i];
            // The button is measured by the caption as drawn; the access key's ampersand takes no
            // room. At 8 pixels a character Convert/Save needs 96 + 12 = 108, more than the
            // design's 75, so the button has to grow.
            const std::string caption = form_layout::shownCaption(form_design::kButtons[i].caption);
            EXPECT_GE(button.width, font.textWidth(caption) + font.buttonFrameWidth) << caption;
            EXPECT_GE(button.height, font.lineHeight + font.buttonFrameHeight) << caption;
            EXPECT_TRUE(inside(button, panel2)) << caption;
            EXPECT_FALSE(overlap(button, layout.gauge)) << caption;
            for (std::size_t j = i + 1; j < form_design::kButtons.size(); ++j) {
                EXPECT_FALSE(overlap(button, layout.buttons[j])) << caption;
            }
        }
        // The design's spaces, scaled, stay between the controls however large they grow.
        const int dpi = font.dpi;
        const auto atDpi = [dpi](int pixels) { return form_layout::scaled(pixels, dpi); };
        // The row at kPartyCount is the totals row, so its gaps are checked too.
        for (int row = 0; row <= kPartyCount; ++row) {
            const Rect& oldField = layout.fields[0][row];
            EXPECT_GE(oldField.left - right(layout.captions[row]), atDpi(8)) << row;
            // The gap is the difference of two scaled edges, not a scaled 7, since each edge
            // rounds on its own. At 144 dpi the edges give 276 - 266 = 10, while 7 × 1.5 rounds to
            // 11.
            EXPECT_GE(layout.fields[1][row].left - right(oldField), atDpi(184) - atDpi(177)) << row;
            // The last party is left out because the totals row below it stands further off: 360 -
            // 325 = 35 in the design, checked after the loop.
            if (row + 1 < kPartyCount) {
                EXPECT_GE(layout.fields[0][row + 1].top - bottom(oldField), atDpi(3)) << row;
            }
        }
        EXPECT_GE(
            layout.total(ShareColumn::Current).top - bottom(layout.fields[0][kPartyCount - 1]),
            atDpi(360) - atDpi(16 + 24 * 12 + 21));
        for (std::size_t i = 0; i + 1 < form_design::kButtons.size(); ++i) {
            // The array runs from right to left on the window, so the index counts down. The 2 and
            // the 1 hold for exactly three buttons; with a fourth, the unsigned 1 - i would wrap.
            const Rect& left = layout.buttons[2 - i];  // Load, Convert/Save, Calculate
            EXPECT_GE(layout.buttons[1 - i].left - right(left), atDpi(80) - atDpi(75));
        }
        // The gauge must have room for its longest percentage.
        EXPECT_GE(layout.gauge.width, font.textWidth("100%"));
        EXPECT_GE(layout.gauge.height, font.lineHeight + 2);
        EXPECT_TRUE(inside(layout.gauge, panel2));
    }
}

// The mark is dropped from the middle or the start, and a caption without one comes back
// unchanged.
TEST(FormLayout, ShowsACaptionWithoutItsAccessKeyMark) {
    EXPECT_EQ(form_layout::shownCaption("Convert/&Save"), "Convert/Save");
    EXPECT_EQ(form_layout::shownCaption("&Load"), "Load");
    EXPECT_EQ(form_layout::shownCaption("Total"), "Total");
}

}  // namespace

namespace {

// A party's row names its controls after its roster position: Label1 to Label13, and the wanted
// share after the current one with an N before it.
TEST(FormDesign, EachPartysRowIsNamedAfterItsPosition) {
    for (int party = 0; party < processing::kPartyCount; ++party) {
        const processing::Party& row = processing::kRoster[party];
        // Parties count from 0 and labels from 1, so moving a roster row without renaming its
        // controls fails here.
        EXPECT_EQ(row.label, "Label" + std::to_string(party + 1));
        EXPECT_EQ(row.wantedShareField, "N" + std::string(row.currentShareField));
    }
}

}  // namespace
