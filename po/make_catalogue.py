#!/usr/bin/env python3
"""Writes a language's catalogue into the program: the C++ table of po/LANGUAGE.po's
translations, sorted by context and English text as the program looks them up (UTF-8 bytes).
An entry without a translation, fuzzy, or with other placeholders than its English text stops
the build: no text reaches a user untranslated.

    make_catalogue.py po/fr.po frenchCatalogue french_catalogue.cpp
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # no compiled copy of the module below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402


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


def main():
    source, function, target = sys.argv[1:4]
    entries = catalogue.entries(source)
    problems = catalogue.problems(entries)
    if problems:
        sys.exit("\n".join(f"{source}: {problem}" for problem in problems))
    entries.sort(key=lambda e: (e.context.encode(), e.english.encode()))
    rows = [f"    {{{literal(e.context)}, {literal(e.english)}, {literal(e.translation)}}},"
            for e in entries if not e.plural]
    plurals = [f"    {{{literal(e.context)}, {literal(e.english)}, {literal(e.plural)}, "
               f"{{{', '.join(literal(form) for form in e.forms)}}}}},"
               for e in entries if e.plural]
    text = "\n".join([
        f"// Written by po/make_catalogue.py from po/{os.path.basename(source)}; edit that file.",
        '#include "processing/text/catalogue.h"', "", "namespace processing {", "",
        "namespace {", "", "constexpr CatalogueEntry kEntries[] = {", *rows, "};",
        "constexpr PluralCatalogueEntry kPlurals[] = {", *plurals, "};", "",
        "}  // namespace", "",
        f"std::span<const CatalogueEntry> {function}() {{ return kEntries; }}", "",
        f"std::span<const PluralCatalogueEntry> {function}Plurals() {{ return kPlurals; }}", "",
        "// The catalogue's Plural-Forms.",
        f"int {function}PluralForm(unsigned long long n) {{",
        f"    return static_cast<int>({plural_formula(source)});", "}", "",
        "}  // namespace processing", ""])
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
