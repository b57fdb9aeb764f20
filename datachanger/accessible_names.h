#pragma once

#include <string>
#include <string_view>

#include "form_design.h"
#include "processing/roster.h"
#include "processing/text/text_encoding.h"
#include "processing/window_operations.h"

// What assistive technology (a screen reader) calls the window's controls, the same on every
// front end. The buttons go by their captions. All text is UTF-8.
namespace accessible_names {

inline constexpr std::string_view kLog = "Log";
inline constexpr std::string_view kGauge = "Progress";  // a progress bar from 0 to 100
inline constexpr std::string_view kShareDescription = "votes per 10,000";

inline std::string columnName(processing::ShareColumn column) {
    return column == processing::ShareColumn::Old ? ", current share" : ", wanted share";
}

// "Liberal, current share", "Bloc Québécois, wanted share".
inline std::string shareField(processing::ShareColumn column, int party) {
    return processing::windows1252ToUtf8(processing::kRoster[party].key) + columnName(column);
}

// "Total, current share", "Total, wanted share".
inline std::string total(processing::ShareColumn column) {
    return std::string(form_design::kTotalsCaption) + columnName(column);
}

// What the window tells a screen reader of its own accord, with the focus where it is, named by
// what it says. Each front end gives an announcement to its platform by these traits: Windows
// as UI Automation's notification kind, processing and activity id, Qt 6.8 as the announcement's
// politeness.
struct Announcement {
    // The platform's name for what the announcement is about.
    std::string_view activity;
    // The end of something the operator asked for, which no later announcement may hide; or
    // else the latest state of something, which a newer one replaces.
    bool endsAnAction;
    // Spoken once the operator's typing pauses; a newer announcement replaces it while it
    // waits, and a box drops it.
    bool waitsForTypingPause;
};

// The end of Calculate: "Shares calculated. Total 10000."
inline constexpr Announcement kSharesCalculated{"datachanger.pass", true, false};
// A total that typing has changed: "Total, wanted share 9500".
inline constexpr Announcement kTotalChanged{"datachanger.total", false, true};

inline std::string sharesCalculated(std::string_view total) {
    return "Shares calculated. Total " + std::string(total) + ".";
}

inline std::string totalChanged(processing::ShareColumn column, std::string_view total) {
    return accessible_names::total(column) + " " + std::string(total);
}

}  // namespace accessible_names
