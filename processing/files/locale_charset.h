#pragma once

#include <string>
#include <string_view>

// The program's texts in the character set of the user's locale, for a program whose texts go
// to a terminal or a log in that character set: a French user of a Latin-1 locale (fr_CA,
// ISO-8859-1) reads "Fichier introuvable" with its accents, not UTF-8's bytes. The window's texts
// stay UTF-8, as the toolkit takes them. Each platform's layer defines it beside its calls.
namespace processing {

// From now on, the program's texts (translated(), systemReason()) are in the character set of
// the user's LC_CTYPE (setlocale(LC_CTYPE, "") and nl_langinfo(CODESET)) where it is not UTF-8,
// the letters it lacks transliterated as the C library does ("<<" for «, "e" for é in ASCII).
// Only LC_CTYPE is set: numbers and messages keep the program's own rules. On Windows nothing
// changes: the console takes UTF-16.
void speakLocaleCharset();

// Whether texts are UTF-8, as until speakLocaleCharset() finds another character set.
bool speaksUtf8();

// The UTF-8 text in the character set spoken; a sequence that is not UTF-8 is kept as it is.
std::string inSpokenCharset(std::string_view utf8);

}  // namespace processing
