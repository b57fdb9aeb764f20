#pragma once

#include <string>
#include <string_view>

#include "form_design.h"
#include "processing/roster.h"
#include "processing/text/text_encoding.h"
#include "share_column.h"

// What assistive technology (a screen reader) calls the window's controls, the same on every
// front end. The buttons go by their captions. All text is UTF-8.
namespace accessible_names {

inline constexpr std::string_view kLog = "Log";
inline constexpr std::string_view kGauge = "Progress";  // a progress bar from 0 to 100
inline constexpr std::string_view kShareDescription = "votes per 10,000";

inline std::string columnName(ShareColumn column) {
    return column == ShareColumn::Current ? ", current share" : ", wanted share";
}

// "Liberal, current share", "Bloc Québécois, wanted share".
inline std::string shareField(ShareColumn column, int party) {
    return processing::windows1252ToUtf8(processing::kRoster[party].key) + columnName(column);
}

// "Total, current share", "Total, wanted share".
inline std::string total(ShareColumn column) {
    return std::string(form_design::kTotalsCaption) + columnName(column);
}

}  // namespace accessible_names
