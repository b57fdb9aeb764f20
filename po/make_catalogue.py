#!/usr/bin/env python3
"""Writes the program's languages into it: for English and each language of po/LINGUAS, what
po/languages says of it and the C++ table of its catalogue's translations, sorted by context and
English text as the program looks them up (UTF-8 bytes). A fuzzy entry, or one with other
placeholders than its English text, stops the build; an entry not yet translated stays in
English, as gettext leaves it, and the build says how many a catalogue lacks.

    make_catalogue.py PO_FOLDER languages.cpp
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # no compiled copy of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402
import languages  # noqa: E402


def literal(text):
    """A C++ string literal of the text, its UTF-8 as it is."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped.replace("\t", "\\t") + '"'


def plural_formula(path):
    """The C expression of the catalogue's Plural-Forms, "(n > 1)" for French."""
    with open(path, encoding="utf-8") as f:
        match = re.search(r"Plural-Forms:.*?plural=([^;\\]+);", f.read())
    if not match:
        sys.exit(f"{path}: its header has no Plural-Forms")
    return match.group(1).strip()


def translations(path):
    """The catalogue's translated entries, sorted; stops at a problem, and says what is left in
    English."""
    entries = catalogue.checked(path)
    translated = [e for e in entries if catalogue.is_translated(e)]
    if len(translated) < len(entries):
        print(f"{path}: {len(entries) - len(translated)} of {len(entries)} texts are not "
              "translated; the program shows them in English")
    return sorted(translated, key=lambda e: (e.context.encode(), e.english.encode()))


def array(kind, name, rows):
    """A constant table of the rows; an empty span where there are none (C++ has no empty
    array)."""
    if not rows:
        return [f"constexpr std::span<const {kind}> {name};"]
    return [f"constexpr {kind} {name}[] = {{", *rows, "};"]


def language_table(name, path):
    """The namespace of one language's catalogue."""
    entries = translations(path)
    rows = [f"    {{{literal(e.context)}, {literal(e.english)}, {literal(e.translation)}}},"
            for e in entries if not e.plural]
    plurals = [f"    {{{literal(e.context)}, {literal(e.english)}, {literal(e.plural)}, "
               f"{{{', '.join(literal(form) for form in e.forms)}}}}},"
               for e in entries if e.plural]
    return [f"namespace {name} {{", "", *array("CatalogueEntry", "kEntries", rows),
            *array("PluralCatalogueEntry", "kPlurals", plurals), "",
            "// The catalogue's Plural-Forms.",
            "int pluralForm(unsigned long long n) {",
            f"    return static_cast<int>({plural_formula(path)});", "}", "",
            f"}}  // namespace {name}", ""]


def main():
    po_folder, target = sys.argv[1:3]
    tables, descriptions = [], []
    for language in languages.program_languages(po_folder):
        if language.code == "en":
            catalogue_of = "{}, {}, englishPluralForm"
        else:
            name = "language_" + re.sub(r"\W", "_", language.code)
            tables += language_table(name, os.path.join(po_folder, f"{language.code}.po"))
            catalogue_of = f"{name}::kEntries, {name}::kPlurals, {name}::pluralForm"
        descriptions.append(f'    {{"{language.code}", "{language.locale}", '
                            f"0x{language.windows_id:04X}, {catalogue_of}}},")
    text = "\n".join([
        "// Written by po/make_catalogue.py from po/LINGUAS, po/languages and the catalogues; edit",
        "// those files.",
        '#include "processing/text/catalogue.h"', "", "namespace processing {", "",
        "namespace {", "",
        "// English's plural rule: the singular for 1 alone.",
        "int englishPluralForm(unsigned long long n) {", "    return n == 1 ? 0 : 1;", "}", "",
        *tables,
        "constexpr LanguageDescription kLanguages[] = {", *descriptions, "};", "",
        "}  // namespace", "",
        "std::span<const LanguageDescription> languageDescriptions() {",
        "    return kLanguages;", "}", "",
        "}  // namespace processing", ""])
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
