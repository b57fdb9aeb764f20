#pragma once

#include <array>
#include <string_view>

#include "processing/roster.h"
#include "processing/text/translation.h"
#include "share_column.h"

// The fixed design of the window, in pixels at 96 dots per inch, left and top relative to the
// parent control. Every front end builds its controls from these tables. Texts are in English:
// the functions at the end give them in the program's language.
namespace form_design {

struct Rect {
    int left, top, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr std::string_view kCaption = "Form1";
inline constexpr Rect kWindow{192, 107, 768, 480};  // outer size, at the designed place
inline constexpr int kFontPixels = 11;              // "MS Sans Serif", 8 points

// Panel2 runs along the top, Panel1 down the right below it; the log Memo1 fills the rest.
inline constexpr int kPanel2Height = 57;
inline constexpr int kPanel1Width = 232;
inline constexpr int kLogWidth = 528;  // the log's size with the window at its designed size
inline constexpr int kLogHeight = 396;
inline constexpr int kLabelHeight = 13;  // a line of the font

struct ButtonDesign {
    std::string_view name;
    std::string_view caption;  // with "&" before the access key (Alt+letter), which is underlined;
                               // each language's keys differ from one another
    Rect place;                // in Panel2
};
// In the order of their tab stops.
inline constexpr std::array<ButtonDesign, 3> kButtons{{
    // TRANSLATORS: the buttons' captions; "&" marks the access key (Alt+letter). Alt+C
    // calculates and Alt+S saves in every language: keep C and S where the words allow, and
    // give Load a letter of its own.
    {"Button3", processing::toTranslate("&Calculate"), {160, 0, 75, 25}},
    {"Button2", processing::toTranslate("Convert/&Save"), {80, 0, 75, 25}},
    {"Button1", processing::toTranslate("&Load"), {0, 0, 75, 25}},
}};
inline constexpr Rect kGauge{0, 32, 265, 17};  // in Panel2

// The share columns in Panel1: a row per party of the roster, 24 pixels apart, then the totals;
// the controls' names are the roster's (processing::kRoster, processing::kTotals).
inline constexpr std::string_view kHeadingName = "Label16";
// TRANSLATORS: the label above the share columns: the shares' unit.
inline constexpr std::string_view kHeading = processing::toTranslate("Votes per 10,000");
inline constexpr int kCurrentColumnLeft = 136;
inline constexpr int kWantedColumnLeft = 184;
inline constexpr int kFieldWidth = 41;
inline constexpr int kFieldHeight = 21;
inline constexpr int kRowHeight = 24;
inline constexpr int kFirstFieldTop = 16;
inline constexpr int kTotalsTop = 360;  // set apart from the last party row
inline constexpr std::string_view kFieldStartText = "0";

inline constexpr std::string_view fieldName(ShareColumn column, int party) {
    return column == ShareColumn::Current ? processing::kRoster[party].currentShareField
                                          : processing::kRoster[party].wantedShareField;
}

inline constexpr std::string_view totalName(ShareColumn column) {
    return column == ShareColumn::Current ? processing::kTotals.currentShareField
                                          : processing::kTotals.wantedShareField;
}

// The texts as the window shows them, in the program's language.
inline std::string_view buttonCaption(const ButtonDesign& button) {
    return processing::translated(button.caption);
}
inline std::string_view heading() {
    return processing::translated(kHeading);
}
inline std::string_view totalsCaption() {
    return processing::translated(processing::kTotals.caption);
}

}  // namespace form_design
