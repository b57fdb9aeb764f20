/*
 * Turns the design's tables into pixel rectangles for a measured font. layOut() runs two steps
 * over one Layout: the first places the buttons and the gauge and sets Panel2's height, the second
 * places captions, fields and heading and sets Panel1's width and the client height, which builds
 * on Panel2's. A control takes the larger of its scaled design size and what its text needs, and
 * the spaces between controls are differences of scaled places.
 */
#include "form_layout.h"

#include <algorithm>
#include <array>
#include <string>

#include "party_names.h"

namespace form_layout {

namespace {

using namespace form_design;
using processing::kPartyCount;

constexpr int kButtonPitch = 80;  // from one button's left to the next one's
constexpr int kCaptionGap = 8;    // the least space between a caption and its row's first field
// From the top of the last party row to the top of the totals: with 13 parties, 360 - 16 - 12 * 24
// = 56.
constexpr int kTotalsDrop = kTotalsTop - kFirstFieldTop - (kPartyCount - 1) * kRowHeight;
constexpr int kGaugeTextFrame = 4;

class Scale {
  public:
    explicit Scale(int dpi) : dpi_(dpi) {}
    int operator()(int pixels) const { return scaled(pixels, dpi_); }
    // The space from `from` to `to` in the design, between the two places scaled: a row of
    // scaled lengths and spaces then ends where the scaled design does.
    int space(int from, int to) const { return (*this)(to) - (*this)(from); }

  private:
    int dpi_;
};

// The rows' captions: the parties in roster order, then "Total".
std::array<std::string, kPartyCount + 1> rowCaptions() {
    std::array<std::string, kPartyCount + 1> captions;
    for (int party = 0; party < kPartyCount; ++party) {
        captions[party] = partyCaption(party);
    }
    captions[kPartyCount] = totalsCaption();
    return captions;
}

void layOutButtons(const FontMeasures& font, const Scale& scaled, Layout& layout) {
    int width = scaled(kButtons[0].place.width);
    int height = scaled(kButtons[0].place.height);
    for (const ButtonDesign& button : kButtons) {
        // All buttons share one size, that of the most demanding caption, measured without its
        // "&".
        width = std::max(
            width, font.textWidth(shownCaption(buttonCaption(button))) + font.buttonFrameWidth);
        height = std::max(height, font.lineHeight + font.buttonFrameHeight);
    }
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        // kButtons is in tab order, so the place in the row comes from the design's left: 160 / 80
        // puts the first entry in slot 2.
        const int slot = kButtons[i].place.left / kButtonPitch;
        const int gap = scaled.space(kButtons[0].place.width, kButtonPitch);
        layout.buttons[i] = {slot * (width + gap), 0, width, height};
    }
    const int gaugeHeight =
        std::max(scaled(kGauge.height), font.lineHeight + scaled(kGaugeTextFrame));
    // buttons[0] stands rightmost, so the gauge spans at least the whole row of buttons.
    const int gaugeWidth =
        std::max(scaled(kGauge.width), layout.buttons[0].left + layout.buttons[0].width);
    layout.gauge = {scaled(kGauge.left),
                    height + scaled.space(kButtons[0].place.height, kGauge.top), gaugeWidth,
                    gaugeHeight};
    layout.panel2Height = std::max(scaled(kPanel2Height),
                                   layout.gauge.top + layout.gauge.height +
                                       scaled.space(kGauge.top + kGauge.height, kPanel2Height));
}

void layOutShareColumns(const FontMeasures& font, const Scale& scaled, Layout& layout) {
    int fieldWidth = scaled(kFieldWidth);
    for (const std::string_view text : kWidestFieldTexts) {
        fieldWidth = std::max(fieldWidth, font.textWidth(text) + font.fieldFrameWidth);
    }
    const int fieldHeight = std::max(scaled(kFieldHeight), font.lineHeight + font.fieldFrameHeight);
    const int rowHeight =
        std::max(scaled(kRowHeight), fieldHeight + scaled.space(kFieldHeight, kRowHeight));
    // The space under the heading is a difference of scaled places: at 144 dpi it is 24 - 20 = 4
    // pixels, where scaling the 3 alone would give 5.
    const int firstTop = std::max(scaled(kFirstFieldTop),
                                  font.lineHeight + scaled.space(kLabelHeight, kFirstFieldTop));
    // The drop grows with the rows: at a row height of 30, a drop of 56 becomes 56 * 30 / 24 = 70.
    const int totalsTop =
        firstTop + (kPartyCount - 1) * rowHeight + kTotalsDrop * rowHeight / kRowHeight;

    std::array<int, kPartyCount + 1> captionWidths{};
    const std::array<std::string, kPartyCount + 1> captions = rowCaptions();
    std::transform(captions.begin(), captions.end(), captionWidths.begin(), font.textWidth);
    const int widestCaption = *std::max_element(captionWidths.begin(), captionWidths.end());
    // A wide caption pushes both columns right, as newLeft builds on currentLeft.
    const int currentLeft =
        std::max(scaled(kCurrentColumnLeft), widestCaption + scaled(kCaptionGap));
    const int newLeft = currentLeft + fieldWidth +
                        scaled.space(kCurrentColumnLeft + kFieldWidth, kWantedColumnLeft);
    const int rightMargin = scaled.space(kWantedColumnLeft + kFieldWidth, kPanel1Width);
    const int headingWidth = font.textWidth(heading());
    layout.heading = {currentLeft, 0, headingWidth, font.lineHeight};
    // The heading starts at the first column and may reach beyond the second, so either can set
    // the width.
    layout.panel1Width = std::max({scaled(kPanel1Width), newLeft + fieldWidth + rightMargin,
                                   currentLeft + headingWidth + rightMargin});

    for (int row = 0; row <= kPartyCount; ++row) {
        const bool totals = row == kPartyCount;
        const int top = totals ? totalsTop : firstTop + row * rowHeight;
        // A caption stands on the line its fields' bottom edge draws.
        layout.captions[row] = {0, top + fieldHeight - font.lineHeight, captionWidths[row],
                                font.lineHeight};
        layout.fields[0][row] = {currentLeft, top, fieldWidth, fieldHeight};
        layout.fields[1][row] = {newLeft, top, fieldWidth, fieldHeight};
    }
    const int bottomMargin = scaled.space(kTotalsTop + kFieldHeight, kLogHeight);
    layout.clientHeight = std::max(scaled(kPanel2Height + kLogHeight),
                                   layout.panel2Height + totalsTop + fieldHeight + bottomMargin);
}

}  // namespace

int scaled(int pixels, int dpi) {
    // Adding 48, half of 96, rounds to the nearest for lengths from zero up: 13 at 144 dpi is 19.5
    // and gives 20.
    return (pixels * dpi + 48) / 96;
}

std::string shownCaption(std::string_view caption) {
    std::string shown(caption);
    // Only the first "&" is removed; a caption without one stays whole.
    if (const auto mark = shown.find('&'); mark != std::string::npos) {
        shown.erase(mark, 1);
    }
    return shown;
}

Layout layOut(const FontMeasures& font) {
    const Scale scaled(font.dpi);
    Layout layout;
    // The buttons come first because the next step reads panel2Height for the client height;
    // clientWidth then needs the panel1Width set there.
    layOutButtons(font, scaled, layout);
    layOutShareColumns(font, scaled, layout);
    layout.clientWidth = scaled(kLogWidth) + layout.panel1Width;
    return layout;
}

}  // namespace form_layout
