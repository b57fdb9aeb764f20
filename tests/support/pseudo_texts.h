#pragma once

#include <string>
#include <string_view>

namespace test_support {

// What of a text shown in the pseudo-language (tests/languages/make_pseudo.py, every text
// bracketed: "[Ŀôàđ ·]") stands outside every bracket and is none of the program's own names,
// which no language changes: "Form1", the field names, numbers, file names and `title` (the
// boxes' caption). Empty for a translated text; else the words left, separated by spaces. UTF-8.
std::string untranslatedWords(std::string_view text, std::string_view title);

}  // namespace test_support
