#include "processing/text/translation.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <vector>

#include "processing/files/file_errors.h"
#include "processing/text/catalogue.h"

namespace processing {

namespace {

std::atomic<Language> gLanguage{Language::English};

std::span<const CatalogueEntry> catalogueOf(Language language) {
    switch (language) {
        case Language::French:
            return frenchCatalogue();
        case Language::English:
            break;
    }
    return {};
}

}  // namespace

std::string_view languageCode(Language language) {
    switch (language) {
        case Language::French:
            return "fr";
        case Language::English:
            break;
    }
    return "en";
}

void setLanguage(Language language) {
    gLanguage = language;
    setSystemReasonLanguage(languageCode(language));
}

Language currentLanguage() {
    return gLanguage;
}

std::string_view translated(std::string_view english) {
    return translated({}, english);
}

std::string_view translated(std::string_view context, std::string_view english) {
    return translatedIn(gLanguage, context, english);
}

std::string_view translatedIn(Language language, std::string_view context,
                              std::string_view english) {
    const std::span<const CatalogueEntry> catalogue = catalogueOf(language);
    const auto key = [](const CatalogueEntry& entry) {
        return std::pair(entry.context, entry.english);
    };
    const auto found = std::ranges::lower_bound(catalogue, std::pair(context, english), {}, key);
    if (found != catalogue.end() && key(*found) == std::pair(context, english)) {
        return found->translation;
    }
    return english;  // English, or a text the catalogue lacks (its check fails the build)
}

std::string_view translatedPlural(std::string_view english, std::string_view englishPlural,
                                  unsigned long long n) {
    std::span<const PluralCatalogueEntry> plurals;
    int form = 0;
    switch (currentLanguage()) {
        case Language::French:
            plurals = frenchCataloguePlurals();
            form = frenchCataloguePluralForm(n);
            break;
        case Language::English:
            break;
    }
    for (const PluralCatalogueEntry& entry : plurals) {
        if (entry.context.empty() && entry.english == english &&
            entry.englishPlural == englishPlural && !entry.forms[form].empty()) {
            return entry.forms[form];
        }
    }
    return n == 1 ? english : englishPlural;
}

std::string filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern.find('}', i);
        if (pattern[i] == '{' && close != std::string_view::npos && close > i + 1 &&
            close - i <= 3) {
            const std::string_view digits = pattern.substr(i + 1, close - i - 1);
            std::size_t number = 0;
            bool isNumber = true;
            for (const char c : digits) {
                isNumber = isNumber && c >= '0' && c <= '9';
                number = number * 10 + static_cast<std::size_t>(c - '0');
            }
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
