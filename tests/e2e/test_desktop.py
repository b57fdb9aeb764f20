"""End-to-end tests: the real program in a real X server, worked as an operator would.

    python3 test_desktop.py --app build/app/datachanger --artifacts build/e2e
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from scenarios import ROOT, DataFolder, Scenarios  # noqa: E402

OPTIONS = argparse.Namespace(app=None, artifacts=None)


class DesktopCase(DataFolder, unittest.TestCase):
    TITLE = "datachanger"  # the boxes' caption: the executable's name
    DECIMAL = "."

    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.make_folder()
        self.artifacts = OPTIONS.artifacts

    def start(self):
        program = desktop.Program(OPTIONS.app, self.folder, self.x)
        self.addCleanup(program.close)
        return program


class DesktopTest(Scenarios, DesktopCase):
    def typical_run(self, wanted_shares, screenshot):
        """The window's typical run, then the scripted run given the same shares on a copy of
        the same source: the same new.txt and ridings_data.vtq, byte for byte."""
        source = self.source()
        super().typical_run(wanted_shares, screenshot)
        scripted = os.path.join(self.folder, "scripted")
        os.makedirs(os.path.join(scripted, "backup"))
        with open(os.path.join(scripted, "backup", "ridings_data.vtq"), "wb") as f:
            f.write(source)
        shares = [f"--share={desktop.PARTIES[party]}={text}"
                  for party, text in wanted_shares.items()]
        done = subprocess.run([OPTIONS.app, "rescale", scripted, *shares], capture_output=True,
                              timeout=60, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in ("new.txt", "ridings_data.vtq"):
            with open(os.path.join(scripted, name), "rb") as f:
                self.assertEqual(f.read(), self.file(name), f"{name} differs")


class ScreenReaderTest(DesktopCase):
    """What a screen reader finds through the accessibility bus (AT-SPI)."""

    def test_every_control_has_its_name_and_role(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        # Roles by their AT-SPI constants, which mean the same in every version of AT-SPI.
        expected = {"Load": "ROLE_PUSH_BUTTON", "Convert/Save": "ROLE_PUSH_BUTTON",
                    "Calculate": "ROLE_PUSH_BUTTON", "Log": "ROLE_TEXT",
                    "Progress": "ROLE_PROGRESS_BAR"}
        for caption in desktop.PARTIES + ["Total"]:
            expected[caption + ", current share"] = "ROLE_TEXT"
            expected[caption + ", wanted share"] = "ROLE_TEXT"
        found = {node["name"]: node for node in desktop.walk(program.accessible_windows())
                 if node["name"] in expected}
        self.assertEqual({name: node["role"] for name, node in found.items()}, expected)
        for name, node in found.items():
            if name.endswith(" share"):
                self.assertEqual(node["description"], "votes per 10,000", name)
        # What a screen reader announces at the first three stops of Tab. With no window manager
        # to activate the window, a click on the log, the first stop, gives it the focus.
        program.click("Memo1")
        announced = [self.focused(program)]
        for _ in range(2):
            program.key("Tab")
            announced.append(self.focused(program))
        per_10000 = "votes per 10,000"
        self.assertEqual(announced, [("Log", "ROLE_TEXT", ""),
                                     ("Liberal, current share", "ROLE_TEXT", per_10000),
                                     ("Conservative, current share", "ROLE_TEXT", per_10000)])

        program.key("alt+l")  # the access keys' own test is among the scenarios
        self.assertEqual(program.close_box(self.TITLE), "File Loaded")
        gauge = [node for node in desktop.walk(program.accessible_windows())
                 if node["name"] == "Progress"]
        self.assertEqual([node["value"] for node in gauge], [100.0])

        # After Calculate, every share is read whole: its text is one run of attributes, from
        # its first character to its last, at every offset.
        program.click("Memo1")  # no window manager gives the focus back when the box closes
        program.key("alt+c")
        shares = {}
        deadline = time.monotonic() + 10
        while not self.calculated(shares) and time.monotonic() < deadline:
            fields = [node for node in desktop.walk(program.accessible_windows())
                      if node["name"].endswith(" share")]
            shares = {node["name"]: node.get("text") for node in fields}
            time.sleep(0.1)
        self.assertTrue(self.calculated(shares),
                        f"after Calculate one walk did not read every share as written: {shares}")
        for node in fields:
            whole = [0, len(node["text"])]
            self.assertEqual(node["attribute_runs"], [whole] * (len(node["text"]) + 1),
                             node["name"])

    @staticmethod
    def calculated(shares):
        """Whether one walk of the tree read both columns as Calculate writes them: each party's
        two shares alike, the current ones adding up to 10000, and both totals 10000 (a walk that
        starts while the fields are being written reads some of them before)."""
        current = [shares.get(f"{party}, current share") for party in desktop.PARTIES]
        wanted = [shares.get(f"{party}, wanted share") for party in desktop.PARTIES]
        return (current == wanted and all(share and share.isdigit() for share in current) and
                sum(map(int, current)) == 10000 and
                shares.get("Total, current share") == shares.get("Total, wanted share") == "10000")

    @staticmethod
    def focused(program, timeout=5.0):
        """Name, role and description of the object that has the keyboard focus."""
        deadline = time.monotonic() + timeout
        while True:
            nodes = [node for node in desktop.walk(program.accessible_windows())
                     if "focused" in node["states"]]
            if nodes or time.monotonic() > deadline:
                return tuple((nodes[0]["name"], nodes[0]["role"], nodes[0]["description"])
                             if nodes else ())
            time.sleep(0.1)


class FrenchDesktopTest(DesktopCase):
    """The window of a French-speaking operator (LANG=fr_CA.UTF-8), read as a screen reader
    reads it: its captions, accessible names, log and boxes in French, and the files an English
    run writes. (Qt's own texts are the window tests'.)"""

    def start(self, env=None):
        """The program on the demo data, in a French session unless told."""
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = desktop.Program(OPTIONS.app, self.folder, self.x,
                                  env=env or desktop.FRENCH_SESSION, words=desktop.FRENCH)
        self.addCleanup(program.close)
        return program

    def run_by_the_french_keys(self, program, typed_picture=None):
        """Charger, Calculer, Libéral's wanted share 3500 and Enregistrer, by their French access
        keys, each box read; a picture once the share is typed, if asked."""
        program.click("Memo1")  # no window manager gives the window the focus
        program.key("alt+a")  # Ch&arger
        self.assertEqual(program.close_box(self.TITLE), "Fichier charg\u00e9")
        program.click("Memo1")
        program.key("alt+c")  # &Calculer, as Alt+C calculates in English
        deadline = time.monotonic() + 10
        while program.text("NTot") != "10000" and time.monotonic() < deadline:
            time.sleep(0.1)
        program.type_into("NLib", "3500")
        if typed_picture:
            program.screenshot(os.path.join(self.artifacts, typed_picture))
        program.key("alt+s")  # Enregi&strer, as Alt+S saves in English
        self.assertEqual(program.close_box(self.TITLE), "Termin\u00e9.")

    def test_a_run_in_french(self):
        program = self.start()
        source = self.source()
        words = desktop.FRENCH
        nodes = list(desktop.walk(program.accessible_windows()))
        names = {node["name"]: node for node in nodes}
        for name, role in [("Charger", "ROLE_PUSH_BUTTON"), ("Enregistrer", "ROLE_PUSH_BUTTON"),
                           ("Calculer", "ROLE_PUSH_BUTTON"), ("Journal", "ROLE_TEXT"),
                           ("Progression", "ROLE_PROGRESS_BAR")]:
            self.assertEqual(names[name]["role"], role, name)
        for caption in words["parties"] + ["Total"]:
            for column in ("current", "wanted"):
                field = names[words[column].format(caption)]
                self.assertEqual((field["role"], field["description"]),
                                 ("ROLE_TEXT", words["description"]), caption)
        # The texts' language, as the application tells the accessibility bus.
        self.assertEqual(self.x.application_locale(program.name), ["fr_CA"])
        labels = [node["name"] for node in nodes if node["role"] == "ROLE_LABEL"]
        for caption in words["parties"] + ["Total", "Votes par 10\u00a0000"]:
            self.assertIn(caption, labels)

        self.run_by_the_french_keys(program, typed_picture="linux-fr-3-typed.png")
        # Copied from the log, as the test reads it, a no-break space is a space (Qt's plain
        # text of a document has none).
        log = program.log()
        self.assertEqual(log[:13], [line.replace("\u00a0", " ") for line in [
            "Lecture de ridings_data.vtq...", "Termin\u00e9.",
            "Compression des donn\u00e9es et copie dans new.txt...", "Termin\u00e9.",
            "Calcul des totaux des partis...", "Termin\u00e9.",
            "Calcul des votes par 10\u00a0000...", "Termin\u00e9.", "Calcul des ratios...",
            "Ratio 0\u00a0: 1,13636363636364", "Ratio 1\u00a0: 1", "Ratio 2\u00a0: 1",
            "Ratio 3\u00a0: 1"]])
        self.assertEqual(log[-2:], ["Cr\u00e9ation du nouveau ridings_data.vtq...",
                                    "Termin\u00e9."])
        program.screenshot(os.path.join(self.artifacts, "linux-fr-4-convert.png"))

        # The bytes an English run writes, from the same source and share.
        english = os.path.join(self.folder, "english")
        os.makedirs(os.path.join(english, "backup"))
        with open(os.path.join(english, "backup", "ridings_data.vtq"), "wb") as f:
            f.write(source)
        done = subprocess.run([OPTIONS.app, "rescale", english, "--share", "Lib=3500"],
                              capture_output=True, timeout=60, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in ("new.txt", "ridings_data.vtq"):
            with open(os.path.join(english, name), "rb") as f:
                self.assertEqual(f.read(), self.file(name), f"{name} differs")

    def test_french_by_language_in_a_german_region(self):
        # LANGUAGE=de:fr chooses French, the first language the program has, where the region is
        # Germany's: the texts, and the locale the application gives for them, are French (Qt's
        # own would be German); the decimal symbol stays the region's comma.
        program = self.start({"LANG": "de_DE.UTF-8", "LANGUAGE": "de:fr", "LC_ALL": None,
                              "LC_MESSAGES": None})
        self.assertEqual(self.x.application_locale(program.name), ["fr_CA"])
        self.run_by_the_french_keys(program)
        self.assertIn("Ratio 0 : 1,13636363636364", program.log())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.artifacts = os.path.abspath(args.app), os.path.abspath(args.artifacts)
    if not desktop.have_tools():
        print("Xvfb, xdotool, xclip, ImageMagick, dbus or pyatspi is missing", file=sys.stderr)
        return 1
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
