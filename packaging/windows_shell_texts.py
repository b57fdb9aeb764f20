"""What Windows shows of the program outside its window, in the user's display language: the
Start-menu shortcut's description and the name of the data file's type. They are string
resources of datachanger.exe, in English and in each language of po/LINGUAS, which Windows
reads as the user's language asks (the shortcut's DescriptionResourceDLL and
DescriptionResourceId, the file type's FriendlyTypeName "@...datachanger.exe,-ID"); the MSI also
gives their English as its own text, for a system that reads no resources.

    python3 windows_shell_texts.py PO_FOLDER OUTPUT.rc   # the string table, for windres
"""
import os
import sys

sys.dont_write_bytecode = True  # no compiled copy of the modules below in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po"))
import catalogue  # noqa: E402
import languages  # noqa: E402


def _(english):
    """Marks a text for the translators' template (po/make_template)."""
    return english


SHORTCUT_DESCRIPTION_ID = 101
FILE_TYPE_NAME_ID = 102
TEXTS = {
    SHORTCUT_DESCRIPTION_ID: _("Rescale the party vote counts of a district data file"),
    # TRANSLATORS: the name of the data file's type, as Explorer shows it.
    FILE_TYPE_NAME_ID: _("Data Changer data file"),
}
# English's table is en-US's, which Windows takes where it has nothing in the user's language;
# another language's is neutral within its primary language (SUBLANG_NEUTRAL, po/languages's
# id without its variant), so that fr-CA and fr-FR alike find French.
ENGLISH = (0x09, 0x01)  # LANG_ENGLISH, SUBLANG_ENGLISH_US


def rc_text(text):
    """A string as the resource compiler reads it in a UTF-8 file."""
    return '"' + text.replace('"', '""') + '"'


def string_table(language, texts):
    lines = [f"LANGUAGE 0x{language[0]:02X}, 0x{language[1]:02X}", "STRINGTABLE", "BEGIN"]
    lines += [f"  {number}, {rc_text(text)}" for number, text in sorted(texts.items())]
    return "\n".join(lines + ["END", ""])


def translations(po_folder):
    """Each language's texts from its catalogue, by its primary language id; a catalogue the
    program's build would refuse (po/make_catalogue.py) fails the build, and a text it does not
    translate stays in English, as in the program."""
    found = {}
    for language in languages.program_languages(po_folder)[1:]:
        translated = catalogue.translated_texts(os.path.join(po_folder, f"{language.code}.po"))
        found[language.windows_primary] = {number: translated.get(("", english), english)
                                           for number, english in TEXTS.items()}
    return found


def main():
    po_folder, output = sys.argv[1:]
    tables = [string_table(ENGLISH, TEXTS)]
    tables += [string_table((primary, 0x00), texts)
               for primary, texts in translations(po_folder).items()]
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write("// Made by packaging/windows_shell_texts.py from po/: do not edit.\n"
                "#pragma code_page(65001)\n\n" + "\n".join(tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
