#!/usr/bin/env python3
"""The user guides a release ships, as plain text: the English one (docs/user-guide.md) and one
for each language of po/LINGUAS that has its own (docs/user-guide.CODE.md), each under the file
name its language's catalogue gives it (guide-utilisateur.txt and LISEZ-MOI.txt in French), or
the English name with the language's code where the catalogue has none yet.

    guides.py ROOT linux     # NAME, a tab and SOURCE a line, for the Debian package's documents
    guides.py ROOT windows   # the same for the Windows zips and installers
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # no compiled copy of the modules below in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po"))
import catalogue  # noqa: E402
import languages  # noqa: E402


def _(context, english):
    """Marks a text with its context for the translators' template (po/make_template)."""
    return context, english


NAMES = {
    # TRANSLATORS: the name of the user guide's file in the Debian package
    # (/usr/share/doc/datachanger/); letters, digits, "-", "_" and "." only.
    "linux": _("file name", "user-guide.txt"),
    # TRANSLATORS: the name of the user guide's file in the Windows zip and installation folder,
    # as Windows users look for it; letters, digits, "-", "_" and "." only.
    "windows": _("file name", "README.txt"),
}


def guides(root, system):
    context, english = NAMES[system]
    found = [(os.path.join(root, "docs", "user-guide.md"), english)]
    po_folder = os.path.join(root, "po")
    for language in languages.program_languages(po_folder)[1:]:
        source = os.path.join(root, "docs", f"user-guide.{language.code}.md")
        if not os.path.exists(source):
            continue
        names = catalogue.translated_texts(os.path.join(po_folder, f"{language.code}.po"))
        stem, extension = os.path.splitext(english)
        name = names.get((context, english), f"{stem}.{language.code}{extension}")
        if not re.fullmatch(r"\w[-\w.]*", name) or name == english:
            raise SystemExit(f"po/{language.code}.po: {name!r} cannot name the guide's file")
        found.append((source, name))
    return found


def main():
    root, system = sys.argv[1:3]
    for source, name in guides(root, system):
        print(f"{name}\t{source}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
