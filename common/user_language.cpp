/*
 * Picks the language of the program's texts from the locale variables or a Windows language
 * identifier, with English wherever no known language is found. languageOfEnvironment() only reads
 * the variables; languageOfLocale() decides from the values passed to it.
 */
#include "user_language.h"

#include <cstdlib>
#include <optional>

#include "processing/text/catalogue.h"

namespace {

using processing::Language;

// Whether a locale is C or POSIX, whose messages are the program's own (English): "C.UTF-8" is
// the C locale with UTF-8 text.
bool isCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// An unset variable reads as an empty one. The view points into the environment, so it holds only
// until that variable changes.
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

Language languageOfLocale(std::string_view language, std::string_view lcAll,
                          std::string_view lcMessages, std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // Tested before LANGUAGE is looked at, so LC_ALL=C gives English even with LANGUAGE=fr.
    if (locale.empty() || isCLocale(locale)) {
        return processing::kEnglish;
    }
    if (!language.empty()) {
        while (!language.empty()) {
            const std::size_t colon = language.find(':');
            if (const std::optional<Language> found = Language::named(language.substr(0, colon))) {
                return *found;
            }
            // "xx:fr" loses three bytes and leaves "fr"; the last entry, without a colon, empties
            // the list.
            language.remove_prefix(colon == std::string_view::npos ? language.size() : colon + 1);
        }
        return processing::kEnglish;
    }
    return Language::named(locale).value_or(processing::kEnglish);
}

Language languageOfEnvironment() {
    return languageOfLocale(variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"),
                            variable("LANG"));
}

Language languageOfWindowsLanguage(unsigned short languageId) {
    return Language::ofWindowsLanguage(languageId).value_or(processing::kEnglish);
}

unsigned short windowsLanguageOfTexts(Language language, unsigned short userLanguageId) {
    // An identifier of no known language gives nullopt, which equals no language.
    return Language::ofWindowsLanguage(userLanguageId) == language
               ? userLanguageId
               : language.description().windowsLanguageId;
}
