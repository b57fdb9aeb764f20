"""End-to-end tests of the Windows program under Wine, worked as an operator would.

    python3 test_wine_desktop.py --app build-windows/app/datachanger.exe \
        --reader build-windows/tests/e2e/window_reader.exe --artifacts build-windows/e2e
"""
import argparse
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import wine_desktop  # noqa: E402
from scenarios import ROOT, DataFolder, Scenarios  # noqa: E402

OPTIONS = argparse.Namespace(app=None, reader=None, artifacts=None)


class WineTest(DataFolder, unittest.TestCase):
    TITLE = "datachanger"
    DECIMAL = "."
    DPI = 96
    SCREEN = "1024x768"
    ENV = {"LC_ALL": "C.UTF-8"}

    @classmethod
    def setUpClass(cls):
        # One X server and one fresh Wine installation for the tests of a class: setting one
        # up takes about ten seconds.
        cls.x = desktop.XServer(cls.SCREEN)
        cls.addClassCleanup(cls.x.close)
        cls.prefix = wine_desktop.WinePrefix(cls.x, dpi=cls.DPI)
        cls.addClassCleanup(cls.prefix.close)

    def setUp(self):
        self.make_folder()
        self.artifacts = OPTIONS.artifacts

    def start(self):
        program = wine_desktop.WineProgram(OPTIONS.app, OPTIONS.reader, self.folder,
                                           self.prefix, self.x, self.ENV)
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


class WineDecimalCommaTest(WineTest):
    """A region whose decimal symbol is a comma, read when the program starts."""
    ENV = {"LC_ALL": "de_DE.UTF-8"}

    def test_ratios_are_logged_with_a_comma(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        program.click("Button1")
        program.close_box(self.TITLE)
        program.click("Button3")
        old = int(program.text("Lib"))
        program.type_into("NLib", str(old * 6 // 5))
        program.click("Button2")
        self.assertEqual(program.close_box(self.TITLE), "Done.")
        self.assertRegex(program.log()[9], r"^Ratio 0: 1,\d+$")


class WineHighDpiTest(WineTest):
    """At 144 dots per inch the layout is scaled by one and a half."""
    DPI = 144
    SCREEN = "1600x1000"

    def test_layout_is_scaled(self):
        program = self.start()
        self.assertEqual(program.main_window()["place"], [288, 161, 1152, 720])
        self.assertEqual(program.control("Button1")["place"][2:], [113, 38])
        self.assertEqual(program.control("NInd")["place"][2:], [62, 32])
        left, top = program.control("Panel1")["place"][:2]
        self.assertEqual(program.control("NInd")["place"][:2],
                         [left + 276, top + 24 + 36 * 12])
        program.screenshot(os.path.join(self.artifacts, "window-144dpi.png"))
        self.assertEqual(program.close_window(), 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.reader = os.path.abspath(args.app), os.path.abspath(args.reader)
    OPTIONS.artifacts = os.path.abspath(args.artifacts)
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
