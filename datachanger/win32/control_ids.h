#pragma once

#include <string>

#include "form_design.h"
#include "processing/roster.h"

// The child-window identifiers of the Win32 window's controls, by which its messages name them
// (and by which test tools find them).
namespace control_id {

// Not 1 or 2: Enter and Esc in a dialog-like window send IDOK (1) and IDCANCEL (2).
inline constexpr int kButton1 = 1001;  // Load
inline constexpr int kButton2 = 1002;  // Convert/Save
inline constexpr int kButton3 = 1003;  // Calculate
inline constexpr int kMemo1 = 1010;
inline constexpr int kGauge1 = 1011;
inline constexpr int kPanel1 = 1012;
inline constexpr int kPanel2 = 1013;
inline constexpr int kCurrentShares = 100;  // + party, then kPartyCount for Tot
inline constexpr int kWantedShares = 200;   // + party, then kPartyCount for NTot
inline constexpr int kLabels = 300;         // + 1 .. 13 for the party captions, 15 and 16

inline constexpr int shareField(ShareColumn column, int party) {
    return (column == ShareColumn::Current ? kCurrentShares : kWantedShares) + party;
}

inline constexpr int totalField(ShareColumn column) {
    return shareField(column, processing::kPartyCount);
}

// The design's name of a control ("Button1", "NLib", "Label4"), or "" for an unknown one.
inline std::string name(int id) {
    switch (id) {
        case kButton1:
            return "Button1";
        case kButton2:
            return "Button2";
        case kButton3:
            return "Button3";
        case kMemo1:
            return "Memo1";
        case kGauge1:
            return "Gauge1";
        case kPanel1:
            return "Panel1";
        case kPanel2:
            return "Panel2";
        default:
            break;
    }
    for (const ShareColumn column : {ShareColumn::Current, ShareColumn::Wanted}) {
        for (int party = 0; party < processing::kPartyCount; ++party) {
            if (id == shareField(column, party)) {
                return std::string(form_design::fieldName(column, party));
            }
        }
        if (id == totalField(column)) {
            return std::string(form_design::totalName(column));
        }
    }
    if (id > kLabels && id <= kLabels + 16) {
        return "Label" + std::to_string(id - kLabels);
    }
    return "";
}

}  // namespace control_id
