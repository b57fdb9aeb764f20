#pragma once

#include <array>
#include <span>
#include <string_view>

// A language's catalogue as the build writes it from its .po file (po/make_catalogue.py): the
// translation of each English text, sorted by context, then by English text. UTF-8.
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
    std::array<std::string_view, 4> forms;
};

std::span<const CatalogueEntry> frenchCatalogue();
std::span<const PluralCatalogueEntry> frenchCataloguePlurals();
// Which of the forms a number takes: French's rule, "n > 1".
int frenchCataloguePluralForm(unsigned long long n);

}  // namespace processing
