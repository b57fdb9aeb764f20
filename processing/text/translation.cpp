/*
 * Finds a program text in the current language and fills values into it. A Language is only an
 * index into languageDescriptions(), whose rows hold the catalogue tables. setLanguage() stores
 * that index in one atomic, which translated() and translatedPlural() read at each call; they
 * search the language's table, fall back to the English argument, and pass the result through
 * spoken(). translatedIn() leaves out that last step. A returned view may point into the caller's
 * English text, which must then outlive it.
 */
#include "processing/text/translation.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "processing/files/file_errors.h"
#include "processing/files/locale_charset.h"
#include "processing/text/catalogue.h"

namespace processing {

namespace {

std::atomic<Language> gLanguage{kEnglish};

// A locale's name without its character set and modifier: "fr_BE" of "fr_BE.UTF-8@euro".
std::string_view withoutCodeset(std::string_view name) {
    return name.substr(0, name.find_first_of(".@"));
}

// The text in the character set the program speaks (locale_charset.h): the text itself in
// UTF-8, else its conversion, made once and kept while the program runs.
std::string_view spoken(std::string_view utf8) {
    if (speaksUtf8()) {
        return utf8;
    }
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> converted;  // its nodes never move
    const std::lock_guard guard(lock);
    // try_emplace() adds an empty string for a new text; it is filled in under the same lock, so
    // no other thread can take it unconverted. Entries are not erased, which keeps the returned
    // views valid.
    const auto [found, made] = converted.try_emplace(std::string(utf8));
    if (made) {
        found->second = inSpokenCharset(utf8);
    }
    return found->second;
}

}  // namespace

std::optional<Language> Language::named(std::string_view name) {
    const std::span<const LanguageDescription> languages = languageDescriptions();
    const std::string_view variant = withoutCodeset(name);
    const std::string_view language = variant.substr(0, variant.find_first_of("_-"));
    // The whole variant is tried against every language before the bare language is, so an exact
    // match wins whatever the table's order. "fr_BE.UTF-8" is looked for as "fr_BE", then as "fr";
    // ".UTF-8" leaves both empty and matches nothing.
    for (const std::string_view wanted : {variant, language}) {
        for (std::size_t i = 0; i < languages.size(); ++i) {
            if (!wanted.empty() && languages[i].code == wanted) {
                return Language(i);
            }
        }
    }
    return std::nullopt;
}

std::optional<Language> Language::ofWindowsLanguage(unsigned short languageId) {
    constexpr unsigned short kPrimaryLanguageBits = 0x3FF;
    const std::span<const LanguageDescription> languages = languageDescriptions();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // 0x040C (fr-FR) and 0x100C (fr-CH) both come down to 0x00C here. The first language in
        // the table with the same low bits is taken.
        if ((languages[i].windowsLanguageId & kPrimaryLanguageBits) ==
            (languageId & kPrimaryLanguageBits)) {
            return Language(i);
        }
    }
    return std::nullopt;
}

std::vector<Language> Language::all() {
    std::vector<Language> languages;
    for (std::size_t i = 0; i < languageDescriptions().size(); ++i) {
        languages.push_back(Language(i));
    }
    return languages;
}

const LanguageDescription& Language::description() const {
    return languageDescriptions()[index_];
}

std::string_view Language::code() const {
    return description().code;
}

void setLanguage(Language language) {
    gLanguage = language;
    setSystemReasonLanguage(language.code(), language.description().localeOfTexts);
}

Language currentLanguage() {
    return gLanguage;
}

std::string_view translated(std::string_view english) {
    return translated({}, english);
}

std::string_view translated(std::string_view context, std::string_view english) {
    return spoken(translatedIn(gLanguage, context, english));
}

std::string_view translatedIn(Language language, std::string_view context,
                              std::string_view english) {
    const std::span<const CatalogueEntry> catalogue = language.description().entries;
    const auto key = [](const CatalogueEntry& entry) {
        return std::pair(entry.context, entry.english);
    };
    // The binary search needs the table sorted by context, then by English text. It stops at the
    // first entry not less than the key, which may be another text, hence the comparison after it.
    const auto found = std::ranges::lower_bound(catalogue, std::pair(context, english), {}, key);
    if (found != catalogue.end() && key(*found) == std::pair(context, english)) {
        return found->translation;
    }
    return english;  // English, or a text the catalogue does not translate yet
}

std::string_view translatedPlural(std::string_view english, std::string_view englishPlural,
                                  unsigned long long n) {
    const Language current = currentLanguage();
    const LanguageDescription& language = current.description();
    const auto form = static_cast<std::size_t>(language.pluralForm(n));
    for (const PluralCatalogueEntry& entry : language.plurals) {
        // A form that the entry lacks or leaves empty counts as no match, so the text falls back
        // to the English singular or plural.
        if (entry.context.empty() && entry.english == english &&
            entry.englishPlural == englishPlural && form < entry.forms.size() &&
            !entry.forms[form].empty()) {
            return spoken(entry.forms[form]);
        }
    }
    return spoken(n == 1 ? english : englishPlural);
}

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern.find('}', i);
        // One or two digits fit between the braces: the "}" of "{12}" stands 3 past its "{", that
        // of "{123}" stands 4 past and the text is copied as it is.
        if (pattern[i] == '{' && close != std::string_view::npos && close > i + 1 &&
            close - i <= 3) {
            const std::string_view digits = pattern.substr(i + 1, close - i - 1);
            std::size_t number = 0;
            bool isNumber = true;
            for (const char c : digits) {
                isNumber = isNumber && c >= '0' && c <= '9';
                number = number * 10 + static_cast<std::size_t>(c - '0');
            }
            // "{0}" and numbers beyond the values given stay in the text. A value is appended
            // without being scanned, so a "{1}" inside it is not replaced.
            if (isNumber && number >= 1 && number <= given.size()) {
                text += given[number - 1];
                i = close;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace processing
