#pragma once

#include <array>
#include <span>
#include <string_view>

// The program's languages as the build writes them from po/ (po/make_catalogue.py): each one's
// catalogue holds the translation of each English text it translates, sorted by context, then by
// English text. UTF-8.
namespace processing {

struct CatalogueEntry {
    std::string_view context;  // empty for most texts
    std::string_view english;
    std::string_view translation;
};

// A text whose words follow a number ("1 cell", "2 cells"), with the translation's forms in the
// order of the language's plural rule (gettext's msgstr[0], msgstr[1] ...).
struct PluralCatalogueEntry {
    std::string_view context;
    std::string_view english;  // the singular
    std::string_view englishPlural;
    std::array<std::string_view, 6> forms;  // as many as a language has (Arabic: 6)
};

// What the program knows of a language it speaks, from po/languages, and its catalogue.
struct LanguageDescription {
    std::string_view code;             // "fr", as po/LINGUAS names it and a locale's name begins
    std::string_view localeOfTexts;    // "fr_CA": the variant its texts are written in
    unsigned short windowsLanguageId;  // that variant's Windows language id, 0x0C0C
    std::span<const CatalogueEntry> entries;  // none for English, the texts themselves
    std::span<const PluralCatalogueEntry> plurals;
    int (*pluralForm)(unsigned long long n);  // which of the forms a number takes: "n > 1"
};

// English, then each language of po/LINGUAS in its order.
std::span<const LanguageDescription> languageDescriptions();

}  // namespace processing
