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
    {"Button3", processing::toTranslate("&Calculate"), {160, 0, 75, 25}},
    {"Button2", processing::toTranslate("Convert/&Save"), {80, 0, 75, 25}},
    {"Button1", processing::toTranslate("&Load"), {0, 0, 75, 25}},
}};
inline constexpr Rect kGauge{0, 32, 265, 17};  // in Panel2

// The share columns in Panel1: a row per party of the roster, 24 pixels apart, then the totals.
// Each row's controls by their names: the caption, the current share, the wanted share (the
// current share's name after an N).
struct PartyRow {
    std::string_view label;
    std::string_view currentShareField;
    std::string_view wantedShareField;
};
inline constexpr std::array<PartyRow, processing::kPartyCount> kPartyRows{{
    {"Label1", "Lib", "NLib"},
    {"Label2", "Con", "NCon"},
    {"Label3", "NDP", "NNDP"},
    {"Label4", "Bloc", "NBloc"},
    {"Label5", "Green", "NGreen"},
    {"Label6", "Marijuana", "NMarijuana"},
    {"Label7", "CHP", "NCHP"},
    {"Label8", "MLP", "NMLP"},
    {"Label9", "CAP", "NCAP"},
    {"Label10", "PCP", "NPCP"},
    {"Label11", "Communist", "NCommunist"},
    {"Label12", "Libertarian", "NLibertarian"},
    {"Label13", "Ind", "NInd"},
}};
inline constexpr std::string_view kHeadingName = "Label16";
inline constexpr std::string_view kHeading = processing::toTranslate("Votes per 10,000");
inline constexpr int kCurrentColumnLeft = 136;
inline constexpr int kWantedColumnLeft = 184;
inline constexpr int kFieldWidth = 41;
inline constexpr int kFieldHeight = 21;
inline constexpr int kRowHeight = 24;
inline constexpr int kFirstFieldTop = 16;
inline constexpr int kTotalsTop = 360;  // set apart from the last party row
inline constexpr std::string_view kTotalsLabelName = "Label15";
inline constexpr std::string_view kTotalsCaption = processing::toTranslate("Total");
inline constexpr std::string_view kCurrentTotalName = "Tot";
inline constexpr std::string_view kWantedTotalName = "NTot";
inline constexpr std::string_view kFieldStartText = "0";

inline constexpr std::string_view fieldName(ShareColumn column, int party) {
    return column == ShareColumn::Current ? kPartyRows[party].currentShareField
                                          : kPartyRows[party].wantedShareField;
}

inline constexpr std::string_view totalName(ShareColumn column) {
    return column == ShareColumn::Current ? kCurrentTotalName : kWantedTotalName;
}

// The texts as the window shows them, in the program's language.
inline std::string_view buttonCaption(const ButtonDesign& button) {
    return processing::translated(button.caption);
}
inline std::string_view heading() {
    return processing::translated(kHeading);
}
inline std::string_view totalsCaption() {
    return processing::translated(kTotalsCaption);
}

}  // namespace form_design
