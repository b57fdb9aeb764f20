#pragma once

#include <string>
#include <string_view>

#include "accessible_names.h"
#include "share_column.h"

namespace announcements {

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
    // TRANSLATORS: what a screen reader says when Calculate ends; {1} is the total of the
    // current shares, 9998 to 10002.
    return processing::filled(processing::translated("Shares calculated. Total {1}."), {total});
}

// "Total, wanted share 9500".
inline std::string totalChanged(ShareColumn column, std::string_view total) {
    // TRANSLATORS: a total's accessible name, then its value: "Total, wanted share 9500".
    return processing::filled(processing::translated("{1} {2}"),
                              {accessible_names::total(column), total});
}

}  // namespace announcements
