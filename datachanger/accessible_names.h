#pragma once

#include <string>
#include <string_view>

#include "form_design.h"
#include "party_names.h"
#include "processing/text/translation.h"
#include "share_column.h"

// What assistive technology (a screen reader) calls the window's controls, the same on every
// front end, in the program's language. The buttons go by their captions. All text is UTF-8.
namespace accessible_names {

inline std::string_view logName() {
    // TRANSLATORS: what a screen reader calls the log, the list of what the passes did.
    return processing::translated("Log");
}
// A progress bar from 0 to 100.
inline std::string_view gaugeName() {
    // TRANSLATORS: what a screen reader calls the progress bar of a pass.
    return processing::translated("Progress");
}
inline std::string_view shareDescription() {
    // TRANSLATORS: what a screen reader says after a share field's name: its unit.
    return processing::translated("votes per 10,000");
}

// A field of the column, named by the caption of its row: "Liberal, current share".
inline std::string columnField(ShareColumn column, std::string_view row) {
    return processing::filled(column == ShareColumn::Current
                                  // TRANSLATORS: a share field's name for a screen reader; {1} is
                                  // its party's caption, "Liberal, current share".
                                  ? processing::translated("{1}, current share")
                                  : processing::translated("{1}, wanted share"),
                              {row});
}

// "Liberal, current share", "Bloc Québécois, wanted share".
inline std::string shareField(ShareColumn column, int party) {
    return columnField(column, partyCaption(party));
}

// "Total, current share", "Total, wanted share".
inline std::string total(ShareColumn column) {
    return columnField(column, form_design::totalsCaption());
}

}  // namespace accessible_names
