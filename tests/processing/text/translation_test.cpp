// The program's texts in its language: the French catalogue as the build writes it, looked up
// by context and English text, and the placeholders a translation moves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "processing/errors.h"
#include "processing/text/catalogue.h"
#include "processing/text/translation.h"

namespace {

using processing::Language;

const Language kFrench = Language::named("fr").value();

TEST(Translation, EveryFrenchEntryIsFoundAndEnglishIsTheTextItself) {
    const auto catalogue = kFrench.description().entries;
    ASSERT_GT(catalogue.size(), 100U);
    std::set<std::pair<std::string_view, std::string_view>> keys;
    for (const processing::CatalogueEntry& entry : catalogue) {
        EXPECT_TRUE(keys.emplace(entry.context, entry.english).second) << entry.english;
        EXPECT_EQ(processing::translated(entry.context, entry.english), entry.english);
    }
    processing::setLanguage(kFrench);
    for (const processing::CatalogueEntry& entry : catalogue) {
        EXPECT_EQ(processing::translated(entry.context, entry.english), entry.translation)
            << entry.english;
    }
    // One English text, two meanings: each has its own entry.
    EXPECT_EQ(processing::translated("log", "Done."), "Termin\u00e9.");
    EXPECT_EQ(processing::translated("box", "Done."), "Termin\u00e9.");
    EXPECT_EQ(processing::translated("party", "Green"), "Vert");
    // A text the catalogue lacks stays English (the catalogue's test keeps French from lacking
    // one).
    EXPECT_EQ(processing::translated("Not in the catalogue"), "Not in the catalogue");
    EXPECT_EQ(processing::translated("party", "Done."), "Done.");
    processing::setLanguage(processing::kEnglish);
}

// A number's form of a text, as ngettext chooses it: English's singular for 1 alone, French's for
// 0 and 1 (its rule is "n > 1").
TEST(Translation, ANumberTakesItsLanguagesPluralForm) {
    constexpr std::string_view kOne = "{1}: the row has {2} cell where the header has {3}.";
    constexpr std::string_view kMany = "{1}: the row has {2} cells where the header has {3}.";
    const struct {
        Language language;
        unsigned long long n;
        std::string_view text;
    } cases[] = {
        {processing::kEnglish, 0, kMany},
        {processing::kEnglish, 1, kOne},
        {processing::kEnglish, 2, kMany},
        {kFrench, 0, "{1}\u00a0: la ligne a {2} cellule l\u00e0 o\u00f9 l'en-t\u00eate en a {3}."},
        {kFrench, 1, "{1}\u00a0: la ligne a {2} cellule l\u00e0 o\u00f9 l'en-t\u00eate en a {3}."},
        {kFrench, 2, "{1}\u00a0: la ligne a {2} cellules l\u00e0 o\u00f9 l'en-t\u00eate en a {3}."},
    };
    for (const auto& c : cases) {
        processing::setLanguage(c.language);
        EXPECT_EQ(processing::translatedPlural(kOne, kMany, c.n), c.text) << c.n;
    }
    processing::setLanguage(processing::kEnglish);
}

TEST(Translation, ErrorsSpeakTheLanguageTheyAreMadeIn) {
    processing::setLanguage(kFrench);
    EXPECT_STREQ(processing::EInOutError(2).what(), "Fichier introuvable");
    EXPECT_STREQ(processing::EInOutError(103).what(), "Erreur d'E/S 103");
    EXPECT_STREQ(processing::EConvertError("12a").what(),
                 "\u00ab\u00a012a\u00a0\u00bb n'est pas un nombre entier valide");
    EXPECT_STREQ(processing::EInvalidOp().what(), "Op\u00e9ration en virgule flottante incorrecte");
    processing::setLanguage(processing::kEnglish);
    EXPECT_STREQ(processing::EInOutError(103).what(), "I/O error 103");
    EXPECT_STREQ(processing::EConvertError("12a").what(), "'12a' is not a valid integer value");
}

TEST(Filled, PutsEachValueWhereItsNumberStands) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"Ratio {1}: {2}", "Ratio 3: 1.5"},
        {"{2} before {1}", "1.5 before 3"},
        {"{1}{1}", "33"},
        {"no placeholder", "no placeholder"},
        // What is no placeholder of a value given stays as it is.
        {"{3} {0} {} {x} {1", "{3} {0} {} {x} {1"},
        {"{{1}}", "{3}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(processing::filled(c.pattern, {"3", "1.5"}), c.expected) << c.pattern;
    }
    // A value is never read for placeholders.
    EXPECT_EQ(processing::filled("{1}, {2}", {"{2}", "x"}), "{2}, x");
}

}  // namespace
