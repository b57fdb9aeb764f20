#pragma once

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

std::span<const CatalogueEntry> frenchCatalogue();

}  // namespace processing
