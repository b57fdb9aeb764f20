"""End-to-end tests of the Windows program under Wine, worked as an operator would.

    python3 test_wine_desktop.py --app build-windows/app/datachanger.exe \
        --reader build-windows/tests/e2e/window_reader.exe --artifacts build-windows/e2e
"""
import argparse
import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import wine_desktop  # noqa: E402
from scenarios import ROOT, DataFolder, Scenarios, bad_arguments  # noqa: E402

OPTIONS = argparse.Namespace(app=None, reader=None, artifacts=None)


class WineTest(DataFolder, unittest.TestCase):
    TITLE = "datachanger"
    DECIMAL = "."
    DPI = 96
    SCREEN = "1024x768"
    REGIONAL_DECIMAL_SYMBOL = None  # the user's own setting in the regional settings, if any

    @classmethod
    def setUpClass(cls):
        # One X server and one fresh Wine installation for the tests of a class: setting one
        # up takes about ten seconds.
        cls.x = desktop.XServer(cls.SCREEN)
        cls.addClassCleanup(cls.x.close)
        cls.prefix = wine_desktop.WinePrefix(cls.x, OPTIONS.reader, dpi=cls.DPI,
                                             decimal_symbol=cls.REGIONAL_DECIMAL_SYMBOL)
        cls.addClassCleanup(cls.prefix.close)

    def setUp(self):
        self.make_folder()
        self.artifacts = OPTIONS.artifacts

    def start(self):
        program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, self.folder,
                                           self.prefix, self.x)
        self.addCleanup(program.close)
        return program


class WineDesktopTest(Scenarios, WineTest):
    def test_error_box_has_the_stop_icon_and_the_information_box_none(self):
        program = self.start()
        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "Invalid filename.")
        self.assertTrue(program.last_box_had_icon)
        os.makedirs(os.path.join(self.folder, "backup"))
        with open(os.path.join(self.folder, "backup", "ridings_data.vtq"), "wb") as f:
            f.write(b"Liberal\r\n5\r\n")
        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "File Loaded")
        self.assertFalse(program.last_box_had_icon)
        # The information box stands in the middle of the 1024 x 768 screen.
        left, top, width, height = program.last_box_place
        self.assertLessEqual(abs(left + width // 2 - 512), 1)
        self.assertLessEqual(abs(top + height // 2 - 384), 1)
        self.assertTrue(program.control("Button3")["enabled"])
        self.assertFalse(program.control("Button2")["enabled"])
        self.assertEqual(program.close_window(), 0)

    def test_missing_source_file(self):
        os.makedirs(os.path.join(self.folder, "backup"))
        program = self.start()
        program.click("Button1")
        self.assertEqual(
            program.close_box(self.TITLE, os.path.join(self.artifacts, "error-box.png")),
            "File not found.")


    def test_the_data_folder_dropped_onto_the_program(self):
        # As Explorer starts a program that a folder is dropped onto: the folder's path as its
        # argument, in the folder Explorer is in.
        data = os.path.join(self.folder, "Élections québécoises — 2026")
        shutil.copytree(os.path.join(ROOT, "demo"), data)
        elsewhere = os.path.join(self.folder, "elsewhere")
        os.makedirs(elsewhere)
        program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, elsewhere, self.prefix,
                                           self.x, arguments=[wine_desktop.windows_path(data)])
        self.addCleanup(program.close)
        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "File Loaded")
        self.assertTrue(os.path.isfile(os.path.join(data, "new.txt")))
        self.assertEqual(os.listdir(elsewhere), [])

    def test_a_bad_argument_is_named_in_a_box_and_nothing_is_written(self):
        missing = wine_desktop.windows_path(os.path.join(self.folder, "nowhere at all"))
        for argument, message, _ in bad_arguments(missing):
            with self.subTest(argument=argument):
                program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, self.folder,
                                                   self.prefix, self.x, arguments=[argument],
                                                   shows_window=False)
                self.addCleanup(program.close)
                self.assertEqual(program.close_box(self.TITLE), message)
                self.assertEqual(program.process.wait(timeout=20), 2)
                self.assertEqual(os.listdir(self.folder), [])

    def test_help_and_version_are_shown_in_a_box(self):
        # A program without a console: what --help and --version print elsewhere, in a box.
        for option, first_line in [("/?", "Usage: datachanger [PATH]"),
                                   ("--help", "Usage: datachanger [PATH]"),
                                   ("--version", "datachanger (Data Changer) ")]:
            with self.subTest(option=option):
                program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, self.folder,
                                                   self.prefix, self.x, arguments=[option],
                                                   shows_window=False)
                self.addCleanup(program.close)
                text = program.close_box(self.TITLE)
                self.assertTrue(text.startswith(first_line), text)
                self.assertFalse(program.last_box_had_icon)
                self.assertEqual(program.process.wait(timeout=20), 0)
                self.assertEqual(os.listdir(self.folder), [])


class WineDecimalCommaTest(WineTest):
    """A decimal symbol set to a comma in the regional settings, read when the program starts."""
    DECIMAL = REGIONAL_DECIMAL_SYMBOL = ","

    def test_ratios_are_logged_with_a_comma(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        program.click("Button1")
        program.close_box(self.TITLE)
        program.click("Button3")
        current = int(program.text("Lib"))
        program.type_into("NLib", str(current * 6 // 5))
        program.click("Button2")
        self.assertEqual(program.close_box(self.TITLE), "Done.")
        self.assertRegex(program.log()[9], r"^Ratio 0: 1,\d+$")


# The resolutions above 96 dots per inch that the window is tested at, each with a screen large
# enough for the window there.
LARGER_RESOLUTIONS = {120: "1280x960", 144: "1600x1100", 192: "2000x1400"}


def at_larger_resolutions(base):
    """The test class `base` again at each larger resolution, as this module's BASE120Test,
    BASE144Test and BASE192Test (WineFrench120Test for WineFrenchTest), the names CTest runs."""
    stem = base.__name__.removesuffix("Test")
    for dpi, screen in LARGER_RESOLUTIONS.items():
        name = f"{stem}{dpi}Test"
        globals()[name] = type(name, (base,), {"DPI": dpi, "SCREEN": screen})
    return base


@at_larger_resolutions
class WineResolutionTest(WineTest):
    """At every resolution the window is laid out for the font it draws with: in a real run
    every text is whole and every control inside its panel."""

    def test_nothing_is_cut_off(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        left, top = program.main_window()["place"][:2]
        self.assertEqual((left, top), ((192 * self.DPI + 48) // 96, (107 * self.DPI + 48) // 96))
        program.click("Button1")
        program.close_box(self.TITLE)
        program.click("Button3")
        # The widest values: a total typed over (which sets nothing off) and a negative share.
        program.type_into("NTot", "100000")
        program.type_into("Tot", "-10000")
        self.assertEqual(program.text("Tot"), "-10000")

        controls = {c["name"]: c for c in program.main_window()["children"]}
        panel1, panel2 = controls["Panel1"]["place"], controls["Panel2"]["place"]
        screen = Screen(self.x)
        for name, control in controls.items():
            if "text_from" in control:
                area_left, area_right = control["text_area"]
                self.assertGreaterEqual(control["text_from"], area_left, name + " scrolled")
                self.assertLessEqual(control["text_to"], area_right, name + " cut off")
            if name.startswith("Label") or "text_from" in control:
                self.assertTrue(inside(control["place"], panel1), name)
            if name.startswith("Label"):
                # A caption cut off at its right edge leaves part of a letter in its last column.
                left, top, width, height = control["place"]
                self.assertEqual(len(set(screen.column(left + width - 1, top, height))), 1,
                                 name + " " + control["text"] + " cut off")
            if name.startswith("Button") or name == "Gauge1":
                self.assertTrue(inside(control["place"], panel2), name)
        program.screenshot(os.path.join(self.artifacts, f"window-{self.DPI}dpi.png"))
        self.assertEqual(program.close_window(), 0)


@at_larger_resolutions
class WineFrenchTest(WineResolutionTest):
    """A user whose display language is French: the window, its boxes and its log in French,
    and nothing cut off at 96, 120, 144 and 192 dots per inch."""

    def start(self):
        french = wine_desktop.french_display_language(self.prefix.folder)
        program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, self.folder,
                                           self.prefix, self.x, env=french)
        self.addCleanup(program.close)
        return program

    def test_a_run_in_french(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        self.assertEqual([program.text(name) for name in ("Button1", "Button2", "Button3")],
                         ["Ch&arger", "Enregi&strer", "&Calculer"])
        self.assertEqual((program.text("Label1"), program.text("Label3"), program.text("Label16")),
                         ("Lib\u00e9ral", "N\u00e9o-d\u00e9mocrate", "Votes par 10\u00a0000"))
        # What a screen reader in another process reads: through Active Accessibility, and
        # through UI Automation where Wine has it for another process's window (Wine 10, not 8).
        spoken = {"Lib": "Lib\u00e9ral, part actuelle",
                  "NNDP": "N\u00e9o-d\u00e9mocrate, part souhait\u00e9e",
                  "NTot": "Total, part souhait\u00e9e", "Memo1": "Journal",
                  "Gauge1": "Progression", "Button1": "Charger", "Button3": "Calculer",
                  "Label16": "Votes par 10\u00a0000"}
        read = program.accessible()
        self.assertEqual({name: read[name]["msaa"] for name in spoken}, spoken)
        if wine_desktop.wine_version() >= 10:
            self.assertEqual({name: read[name]["uia"] for name in spoken}, spoken)
        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "Fichier charg\u00e9")
        program.click("Button3")
        program.type_into("NLib", "3500")
        program.click("Button2")
        self.assertEqual(program.close_box(self.TITLE), "Termin\u00e9.")
        # Wine sets the user's regional format from LC_MESSAGES too (fr-CA, a decimal comma),
        # where Windows keeps the two apart; the program takes the symbol from the regional
        # settings either way.
        self.assertEqual(program.log()[8:10],
                         ["Calcul des ratios...", "Ratio 0\u00a0: 1,13636363636364"])
        program.screenshot(os.path.join(self.artifacts, f"windows-fr-{self.DPI}dpi.png"))
        os.remove(os.path.join(self.folder, "new.txt"))
        program.click("Button3")
        self.assertEqual(program.close_box(self.TITLE), "Fichier introuvable.")
        self.assertEqual(program.close_window(), 0)


class Screen:
    """What the X server shows, pixel by pixel."""

    def __init__(self, x_server):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=x_server.env,
                             check=True, capture_output=True, timeout=60).stdout
        magic, width, height, maximum, self.pixels = ppm.split(maxsplit=4)
        assert magic == b"P6" and maximum == b"255"
        self.width = int(width)

    def column(self, x, top, height):
        """The colours of `height` pixels from (x, top) downwards."""
        return [self.pixels[3 * ((top + y) * self.width + x):][:3] for y in range(height)]


def inside(inner, outer):
    """Whether the [left, top, width, height] rectangle `inner` lies within `outer`."""
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.reader = os.path.abspath(args.app), os.path.abspath(args.reader)
    OPTIONS.artifacts = os.path.abspath(args.artifacts)
    if not wine_desktop.declares_each_monitors_resolution(OPTIONS.reader):
        print(args.reader + " does not declare itself aware of each monitor's resolution",
              file=sys.stderr)
        return 1
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
