#!/usr/bin/env python3
"""The pseudo-language finds every text left out of the catalogue: in a copy of the tree, a
pseudo-translation of the template (make_pseudo.py: every text bracketed, accented and 40%
longer, "[Ŀôàđ ·]") is a language, qps, of po/LINGUAS (with its line in po/languages: it is no
real language, and no build of this tree ships it). Built there: the Qt window's walk and
layout tests and the scripted program. Under it, at 96 and 192 dots per inch, every text of the
window, its accessible objects, its boxes and its announcements is bracketed
(window_language_walk) and fits its control (window_layout_tests nothingIsCutOff); the real
program, read end to end through the accessibility bus as a screen reader reads it
(tests/e2e/atspi_reader.py) with its Load box, is bracketed; --help, a refused option and a
refused scenario row are bracketed too. Kept as they are: "Form1", field
names, numbers, file names, and the program's, its commands' and its options' names. Qt's own texts (a field's context menu) are
the toolkit's: it has no translation for qps, and they are not walked.

    pseudo_language.py SOURCE_DIR WORK_DIR [--windows]

With --windows (where the build found MinGW-w64 and Wine), the copy is cross-built for 64-bit
Windows too, and the Win32 window is walked under Wine (win32_language_walk: every control's
text and what its accessible object tells, the boxes, and every text's fit at 96 to 192 dots per
inch, as layout_window_test.cpp measures it), in a Wine prefix of the copy's own; then the real
datachanger.exe is read from another process (tests/e2e/wine/window_reader), its user's display
language the pseudo-language's.
"""
import os
import re
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copy of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tree_copy import build, copy_tree, run  # noqa: E402

SOURCE, WORK = (os.path.abspath(path) for path in sys.argv[1:3])
WINDOWS = "--windows" in sys.argv[3:]  # the Win32 window too, cross-built and run under Wine
TREE = os.path.join(WORK, "tree")
BUILD = os.path.join(WORK, "build")
FIELDS = {"Lib", "Con", "NDP", "Bloc", "Green", "Mar", "CHP", "ML", "Can", "PC", "Com", "Ltn",
          "Ind"}
# The pseudo-language's session; the command line's without a display, where what is refused
# is said on standard error (with one, the window's box would say it).
COMMAND_LINE = {"PATH": os.environ["PATH"], "LANG": "qps_PLOC.UTF-8", "LC_ALL": "",
                "LANGUAGE": ""}
PSEUDO = dict(COMMAND_LINE, QT_QPA_PLATFORM="offscreen")
HAWAIIAN = 0x0475  # haw-US


def setUpModule():
    copy_tree(SOURCE, TREE)
    po = os.path.join(TREE, "po")
    run(sys.executable, os.path.join(TREE, "tests", "languages", "make_pseudo.py"),
        os.path.join(po, "datachanger.pot"), os.path.join(po, "qps.po"))
    with open(os.path.join(po, "LINGUAS"), "a", encoding="utf-8") as f:
        f.write("qps\n")
    with open(os.path.join(po, "languages"), "a", encoding="utf-8") as f:
        # Windows' pseudo-locale is 0x0501, which Wine does not know: Hawaiian's id, a display
        # language Wine gives a process whose LC_MESSAGES is haw_US, stands for it.
        f.write(f"qps     qps_PLOC  0x{HAWAIIAN:04X}\n")
    build(TREE, BUILD, "window_language_walk", "window_layout_tests", "datachanger-app",
          "datachanger-window")


def untranslated_part(text):
    """The words of the text outside every bracket that no language changes: empty for a
    translated text."""
    outside, depth = [], 0
    for c in text:
        if c == "[":
            depth += 1
        elif c == "]" and depth > 0:
            depth -= 1
            outside.append(" ")
        elif depth == 0:
            outside.append(c)
    words = re.split(r"[\s:;,()\"'«»]+", "".join(outside))
    return " ".join(word for word in words if word and not (
        word in FIELDS or word in ("datachanger", "Form1", "shares", "rescale") or
        word.startswith("-") or
        re.fullmatch(r"[-+]?[0-9][0-9.,%]*", word) or re.fullmatch(r"[\w/.-]*\.\w+", word)))


class PseudoLanguage(unittest.TestCase):
    def test_the_window_shows_and_says_every_text_translated_and_each_fits(self):
        for scale in ("1", "2"):
            environment = dict(PSEUDO, QT_SCALE_FACTOR=scale)
            with self.subTest(scale=scale):
                walked = run(os.path.join(BUILD, "tests", "window", "window_language_walk"),
                             env=environment)
                print(scale, re.search(r"\d+ texts seen.*", walked).group(), file=sys.stderr)
                run(os.path.join(BUILD, "tests", "window", "window_layout_tests"),
                    "nothingIsCutOff", env=environment)

    def test_a_screen_reader_hears_every_text_translated_end_to_end(self):
        # The real program on the demo data, read through the accessibility bus as Orca reads it
        # (atspi_reader.py), and its Load box.
        sys.path.insert(0, os.path.join(TREE, "tests", "e2e"))
        import desktop  # noqa: E402 (the copy's end-to-end helpers)
        folder = os.path.join(WORK, "demo")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(os.path.join(TREE, "demo"), folder)
        x_server = desktop.XServer()
        self.addCleanup(x_server.close)
        program = desktop.Program(
            os.path.join(BUILD, "app", "datachanger"), folder, x_server, words=screen_reader_words(),
            env={"LANG": "qps_PLOC.UTF-8", "LC_ALL": None, "LC_MESSAGES": None, "LANGUAGE": None})
        self.addCleanup(program.close)
        program.click("Memo1")
        program.click("Button1")
        heard = [("box", program.close_box("datachanger"))]
        for node in desktop.walk(program.accessible_windows()):
            for key in ("name", "description", "value", "text"):
                if isinstance(node.get(key), str):
                    heard.append((f"{node['role']} {key}", node[key]))
        faults = [(where, text) for where, text in heard if untranslated_part(text)]
        print(f"AT-SPI: {len(heard)} texts heard", file=sys.stderr)
        self.assertEqual(faults, [])

    def test_the_command_line_says_every_text_translated(self):
        program = os.path.join(BUILD, "app", "datachanger")
        help_text = run(program, "--help", env=COMMAND_LINE)
        self.assertEqual(untranslated_part(help_text), "", help_text)
        data = os.path.join(WORK, "data")
        os.makedirs(os.path.join(data, "backup"), exist_ok=True)
        with open(os.path.join(data, "backup", "ridings_data.vtq"), "wb") as f:
            f.write(b"Liberal\r\n1\r\nIndependent\r\n3\r\n")
        with open(os.path.join(WORK, "series.csv"), "wb") as f:
            f.write(b"output,Lib\nx.vtq,1.5\n")
        for words in (["--frobnicate"], ["rescale", data, "--scenarios", "series.csv"],
                      ["shares", os.path.join(WORK, "nowhere")]):
            with self.subTest(words=words):
                done = subprocess.run([program, *words], cwd=WORK, env=COMMAND_LINE,
                                      capture_output=True, text=True, check=False, timeout=60)
                self.assertEqual((done.returncode, done.stdout), (2, ""))
                self.assertTrue(done.stderr.startswith("datachanger: "), done.stderr)
                said = done.stderr.removeprefix("datachanger: ").replace(WORK, "")
                self.assertIn("[", said)
                self.assertEqual(untranslated_part(said), "", said)


def screen_reader_words():
    """What a screen reader hears of the window's controls in the pseudo-language, in the end-to-end
    tests' form (desktop.ENGLISH): the copy's translations of the same texts."""
    sys.path.insert(0, os.path.join(TREE, "po"))
    import catalogue  # noqa: E402 (the copy's)
    entries = catalogue.entries(os.path.join(TREE, "po", "qps.po"))
    texts = {(entry.context, entry.english): entry.translation for entry in entries}
    words = {design: texts[("", english)].replace("&", "")
             for design, english in (("Button1", "&Load"), ("Button2", "Convert/&Save"),
                                     ("Button3", "&Calculate"), ("Memo1", "Log"),
                                     ("Gauge1", "Progress"), ("total", "Total"),
                                     ("description", "votes per 10,000"))}
    for key, english in (("current", "{1}, current share"), ("wanted", "{1}, wanted share")):
        words[key] = texts[("", english)].replace("{1}", "{}")
    # The parties' captions, in the roster's order, as the template lists them.
    words["parties"] = [entry.translation for entry in entries if entry.context == "party"]
    return words


@unittest.skipUnless(WINDOWS, "run with --windows")
class PseudoLanguageOnWindows(unittest.TestCase):
    FOLDER = os.path.join(WORK, "build-windows64")

    @classmethod
    def setUpClass(cls):
        run("cmake", "-S", TREE, "-B", cls.FOLDER, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
            f"-DCMAKE_TOOLCHAIN_FILE={os.path.join(TREE, 'cmake', 'mingw-x86_64.cmake')}",
            "-DBUILD_TESTING=ON", "-DPython3_EXECUTABLE=/usr/bin/python3")
        run("cmake", "--build", cls.FOLDER, "--target", "win32_language_walk", "datachanger-app",
            "window_reader")

    def test_the_win32_window_shows_and_tells_every_text_translated_and_each_fits(self):
        folder = self.FOLDER
        # Its Wine prefix is the copy's CTest fixture, made and removed around it.
        said = run("ctest", "--test-dir", folder, "--output-on-failure", "-R",
                   "^(wine_prefix|wine_prefix_removed|win32_language_walk)$",
                   env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertIn("100% tests passed", said)
        with open(os.path.join(folder, "Testing", "Temporary", "LastTest.log"),
                  encoding="utf-8", errors="replace") as f:
            print("Win32:", re.search(r"\d+ texts seen", f.read()).group(), file=sys.stderr)

    def test_a_screen_reader_in_another_process_hears_every_text_translated(self):
        # The real datachanger.exe on the demo data in a Wine prefix whose user's display
        # language is the pseudo-language's, read from another process as a screen reader reads
        # it (tests/e2e/wine/window_reader: each control's text, Active Accessibility's and UI
        # Automation's names), and its Load box.
        folder = self.FOLDER
        sys.path.insert(0, os.path.join(TREE, "tests", "e2e"))
        import desktop  # noqa: E402 (the copy's end-to-end helpers)
        import wine_desktop  # noqa: E402
        reader = os.path.join(folder, "tests", "e2e", "window_reader.exe")
        locales = os.path.join(WORK, "locales")
        os.makedirs(locales, exist_ok=True)
        run("localedef", "--inputfile=en_US", "--charmap=UTF-8",
            os.path.join(locales, "haw_US.UTF-8"))
        data = os.path.join(WORK, "wine-demo")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(os.path.join(TREE, "demo"), data)
        x_server = desktop.XServer(size="1600x1000")
        self.addCleanup(x_server.close)
        prefix = wine_desktop.WinePrefix(x_server, reader)
        self.addCleanup(prefix.close)
        program = wine_desktop.WineProgram(
            os.path.join(folder, "app", "datachanger.exe"), reader, data, prefix, x_server,
            env={"LOCPATH": locales, "LC_ALL": None, "LANG": "C.UTF-8",
                 "LC_MESSAGES": "haw_US.UTF-8"})
        self.addCleanup(program.close)
        program.click("Button1")
        heard = [("box", program.close_box("datachanger"))]
        main = program.main_window()
        heard += [("title", main["caption"])]
        heard += [(control["name"], control["text"]) for control in main["children"]]
        for name, names in program.accessible().items():
            heard += [(f"{name} {kind}", text) for kind, text in names.items()
                      if isinstance(text, str)]
        faults = [(where, text) for where, text in heard if untranslated_part(text)]
        print(f"window_reader: {len(heard)} texts heard", file=sys.stderr)
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
