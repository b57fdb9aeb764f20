#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's texts in the user's language. Every text a user reads or hears is written in
// the code in English, as the argument of translated() (or, where it stands in a table,
// toTranslate()); xgettext collects them into the translators' template, po/datachanger.pot,
// and the catalogue of each language of po/LINGUAS, po/CODE.po, is built into the program as a
// sorted table. English is the texts themselves, and a text a catalogue does not yet translate
// stays in English.
namespace processing {

struct LanguageDescription;

// A language the program speaks: English (the texts themselves), or one of po/LINGUAS.
class Language {
  public:
    constexpr Language() = default;  // English

    // The language a locale's or a language's name names, where the program has it, as gettext
    // finds a catalogue: the name's language and territory ("fr_BE" in "fr_BE.UTF-8@euro"),
    // else its language alone: fr_BE, fr_FR and fr get French (of Canada, the program's one),
    // en_GB English, and de nothing while po/LINGUAS has no German.
    static std::optional<Language> named(std::string_view name);
    // The language of a Windows language id (a LANGID: the language in its low ten bits, the
    // variant above them), where the program has it: fr-FR and fr-CH get French.
    static std::optional<Language> ofWindowsLanguage(unsigned short languageId);
    // English, then each language of po/LINGUAS.
    static std::vector<Language> all();

    const LanguageDescription& description() const;
    // The language's code, as po/LINGUAS and locales name it: "en", "fr".
    std::string_view code() const;

    friend bool operator==(Language, Language) = default;

  private:
    explicit Language(std::size_t index) : index_(index) {}
    std::size_t index_ = 0;
};

inline constexpr Language kEnglish{};

// The language of every text from now on, the system's reasons for errors among them
// (file_errors.h); set once, when the program starts. English until then.
void setLanguage(Language language);
Language currentLanguage();

// The text in the current language: the English text itself, or its translation. UTF-8, or
// the user's character set in a program that speaks it (processing/files/locale_charset.h).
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
