#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The program's texts in the user's language. Every text a user reads or hears is written in
// the code in English, as the argument of translated() (or, where it stands in a table,
// toTranslate()); xgettext collects them into the translators' template, po/datachanger.pot,
// and each language's catalogue, po/LANGUAGE.po, is built into the program as a sorted table.
// English is the texts themselves.
namespace processing {

enum class Language { English, French };
inline constexpr Language kLanguages[] = {Language::English, Language::French};

// The language's ISO 639 code, as locales name it: "en", "fr".
std::string_view languageCode(Language language);

// The language of every text from now on, the system's reasons for errors among them
// (file_errors.h); set once, when the program starts. English until then.
void setLanguage(Language language);
Language currentLanguage();

// The text in the current language: the English text itself, or its translation. UTF-8.
std::string_view translated(std::string_view english);
// The same for an English text with two meanings, told apart by a context ("log", "box").
std::string_view translated(std::string_view context, std::string_view english);
// The text in a given language, whatever the current one.
std::string_view translatedIn(Language language, std::string_view context,
                              std::string_view english);
// The form of a text that a number takes, in the current language, as gettext's ngettext()
// chooses it: English's singular for 1 and plural otherwise, a translation's by its language's
// plural rule. The number itself is one of the values filled in.
std::string_view translatedPlural(std::string_view english, std::string_view englishPlural,
                                  unsigned long long n);

// Marks a text in a table for the translators' template; the table's user translates it (with
// the same context, where it has one).
constexpr std::string_view toTranslate(std::string_view english) {
    return english;
}
constexpr std::string_view toTranslate(std::string_view /*context*/, std::string_view english) {
    return english;
}

// The pattern with {1}, {2}, ... replaced by the values in that order, so that a translation
// can put the values where its language wants them: filled("Ratio {1}: {2}", {"3", "1.2"}).
// Any other "{" stays as it is.
std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace processing
