#include "user_language.h"

#include <cstdlib>
#include <optional>

namespace {

using processing::Language;

// A Windows LANGID is a primary language in its low ten bits and a sublanguage (a country, say)
// above them.
constexpr unsigned short kPrimaryLanguageBits = 0x3FF;
constexpr unsigned short kFrench = 0x0C;             // LANG_FRENCH
constexpr unsigned short kEnglish = 0x09;            // LANG_ENGLISH
constexpr unsigned short kCanadianFrench = 0x0C0C;   // fr-CA
constexpr unsigned short kCanadianEnglish = 0x1009;  // en-CA

// The language a locale or language name names, where the program has it: "fr_CA.UTF-8" and
// "fr" name French, "en_GB" English.
std::optional<Language> languageNamed(std::string_view name) {
    const std::string_view code = name.substr(0, name.find_first_of("_.@-"));
    if (code == "fr") {
        return Language::French;
    }
    if (code == "en") {
        return Language::English;
    }
    return std::nullopt;
}

// Whether a locale is C or POSIX, whose messages are the program's own (English): "C.UTF-8" is
// the C locale with UTF-8 text.
bool isCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

Language languageOfLocale(std::string_view language, std::string_view lcAll,
                          std::string_view lcMessages, std::string_view lang) {
    std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (locale.empty() || isCLocale(locale)) {
        return Language::English;
    }
    if (!language.empty()) {
        while (!language.empty()) {
            const std::size_t colon = language.find(':');
            if (const std::optional<Language> found = languageNamed(language.substr(0, colon))) {
                return *found;
            }
            language.remove_prefix(colon == std::string_view::npos ? language.size() : colon + 1);
        }
        return Language::English;
    }
    return languageNamed(locale).value_or(Language::English);
}

Language languageOfEnvironment() {
    return languageOfLocale(variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"),
                            variable("LANG"));
}

Language languageOfWindowsLanguage(unsigned short languageId) {
    return (languageId & kPrimaryLanguageBits) == kFrench ? Language::French : Language::English;
}

unsigned short windowsLanguageOfTexts(Language language, unsigned short userLanguageId) {
    const unsigned short primary = language == Language::French ? kFrench : kEnglish;
    if ((userLanguageId & kPrimaryLanguageBits) == primary) {
        return userLanguageId;
    }
    return language == Language::French ? kCanadianFrench : kCanadianEnglish;
}
