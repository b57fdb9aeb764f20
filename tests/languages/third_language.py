#!/usr/bin/env python3
"""Another language is one file: in a copy of the tree, a German catalogue (po/de.po, made
from the template with a few texts translated) and its line in po/LINGUAS, nothing else; the
parts the language reaches are built there: the program's catalogue and language rule (the
Windows rule is plain C++), the scripted program, the desktop's files, the Windows program's
string table and, with a German guide beside the others, the guides' list. German is then chosen by its locales and by its Windows display
languages, its texts are German where translated and English where not, the build says how
many it leaves in English, and French and English are as they were.

    third_language.py SOURCE_DIR WORK_DIR
"""
import os
import re
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copy of the module below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tree_copy import build, copy_tree, run  # noqa: E402

SOURCE, WORK = (os.path.abspath(path) for path in sys.argv[1:3])
TREE = os.path.join(WORK, "tree")
BUILD = os.path.join(WORK, "build")
# The German texts: (context, English, German).
GERMAN = [
    ("", "Total", "Summe"),
    ("party", "Green", "Grün"),
    ("", "Vote Share Editor", "Stimmanteil-Editor"),
    ("", "Data Changer data file", "Data-Changer-Datendatei"),
    ("", 'there is no option "{1}"; datachanger --help lists what it takes.',
     'die Option „{1}“ gibt es nicht; datachanger --help nennt alle Optionen.'),
]


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def add_german():
    """po/de.po as msginit makes it from the template, a few texts translated, and its line."""
    catalogue = os.path.join(TREE, "po", "de.po")
    run("msginit", "--no-translator", "--locale=de_DE.UTF-8", "--no-wrap",
        "--input", os.path.join(TREE, "po", "datachanger.pot"), "--output-file", catalogue)
    with open(catalogue, encoding="utf-8") as f:
        text = f.read()
    for context, english, german in GERMAN:
        entry = (f"msgctxt {po_string(context)}\n" if context else "") + \
            f"msgid {po_string(english)}\nmsgstr \"\"\n"
        if entry not in text:
            raise SystemExit(f"the template has no {english!r} to translate")
        text = text.replace(entry, entry.replace('msgstr ""', f"msgstr {po_string(german)}"))
    with open(catalogue, "w", encoding="utf-8") as f:
        f.write(text)
    with open(os.path.join(TREE, "po", "LINGUAS"), "a", encoding="utf-8") as f:
        f.write("de\n")
    with open(os.path.join(TREE, "docs", "user-guide.de.md"), "w", encoding="utf-8") as f:
        f.write("# Data Changer: Benutzerhandbuch\n")


def setUpModule():
    copy_tree(SOURCE, TREE)
    add_german()
    global BUILD_LOG
    BUILD_LOG = build(TREE, BUILD, "language_probe", "datachanger-app", "desktop-files")


def probe(*arguments, **environment):
    env = {"PATH": os.environ["PATH"], "LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "",
           "LANG": "", **environment}
    return run(os.path.join(BUILD, "tests", "languages", "language_probe"), *arguments,
               env=env).splitlines()


class ThirdLanguage(unittest.TestCase):
    def test_the_build_says_what_it_leaves_in_english(self):
        with open(os.path.join(TREE, "po", "datachanger.pot"), encoding="utf-8") as f:
            total = len(re.findall(r"^msgid ", f.read(), re.M)) - 1  # the header's is none
        self.assertIn(f"de.po: {total - len(GERMAN)} of {total} texts are not translated",
                      BUILD_LOG)

    def test_its_locales_choose_it_and_its_untranslated_texts_are_english(self):
        texts = ("Total", "party|Green", "party|Liberal")
        for environment in ({"LANG": "de_DE.UTF-8"}, {"LANG": "de_AT.UTF-8"},
                            {"LC_ALL": "de_CH"}, {"LANGUAGE": "de:fr", "LANG": "fr_CA.UTF-8"},
                            {"LANGUAGE": "nl:de", "LANG": "en_CA.UTF-8"}):
            with self.subTest(**environment):
                self.assertEqual(probe(*texts, **environment), ["de", "Summe", "Grün", "Liberal"])
        # The languages the program had still win where they are asked for first.
        self.assertEqual(probe(*texts, LANG="fr_CA.UTF-8"), ["fr", "Total", "Vert", "Libéral"])
        self.assertEqual(probe(*texts, LANGUAGE="en:de", LANG="de_DE.UTF-8"),
                         ["en", "Total", "Green", "Liberal"])

    def test_its_windows_display_languages_choose_it(self):
        for display, of_texts in (("0407", "0x407"), ("0C07", "0xc07"), ("0807", "0x807")):
            with self.subTest(display=display):
                self.assertEqual(probe("--windows", display, "Total"), [f"de {of_texts}", "Summe"])
        # A user whose display language is another: the texts are told to be Germany's.
        self.assertEqual(probe("--windows", "0409")[0], "en 0x409")
        self.assertEqual(probe("--windows", "040C")[0], "fr 0x40c")
        self.assertEqual(probe("--windows", "0413")[0], "en 0x1009")

    def test_the_program_speaks_it_where_translated(self):
        program = os.path.join(BUILD, "app", "datachanger")
        german = {"PATH": os.environ["PATH"], "LANG": "de_DE.UTF-8"}
        english = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8"}
        refused = subprocess.run([program, "--frobnicate"], env=german, capture_output=True,
                                 text=True)
        self.assertEqual((refused.returncode, refused.stderr),
                         (2, "datachanger: die Option „--frobnicate“ gibt es nicht; "
                             "datachanger --help nennt alle Optionen.\n"))
        self.assertEqual(run(program, "--help", env=german), run(program, "--help", env=english))

    def test_the_desktop_windows_and_the_guides_have_it(self):
        entries = [name for name in os.listdir(os.path.join(BUILD, "packaging"))
                   if name.endswith(".desktop")]
        self.assertEqual(len(entries), 1)
        with open(os.path.join(BUILD, "packaging", entries[0]), encoding="utf-8") as f:
            self.assertIn("GenericName[de]=Stimmanteil-Editor\n", f.read())
        table = run(sys.executable, os.path.join(TREE, "packaging", "windows_shell_texts.py"),
                    os.path.join(TREE, "po"), "/dev/stdout")
        german = table[table.index("LANGUAGE 0x07, 0x00"):]
        self.assertIn('102, "Data-Changer-Datendatei"', german)
        self.assertIn('101, "Rescale the party vote counts of a district data file"', german)
        # Its guide, under the English names with its code while its catalogue gives none.
        for system, name in (("linux", "user-guide.de.txt"), ("windows", "README.de.txt")):
            guides = run(sys.executable, os.path.join(TREE, "packaging", "guides.py"), TREE,
                         system)
            self.assertIn(f"{name}\t{os.path.join(TREE, 'docs', 'user-guide.de.md')}\n", guides)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
