#pragma once

#include <string>
#include <string_view>

// The text of a scenario file as UTF-8, in whichever encoding a spreadsheet saved it:
//  - UTF-16, little- or big-endian, after its byte-order mark (Excel's "Unicode Text");
//  - UTF-8, with or without its byte-order mark (Excel's "CSV UTF-8", LibreOffice, Python);
//  - anything else that is not valid UTF-8 as Windows-1252, which Excel's "CSV (Comma
//    delimited)" writes on an English or French Windows ("Bloc Qu\xE9b\xE9cois").
// A byte-order mark is dropped; a broken UTF-16 character becomes U+FFFD.
std::string scenarioTextAsUtf8(std::string_view bytes);
