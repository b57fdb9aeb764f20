"""End-to-end tests: the real program in a real X server, worked as an operator would.

    python3 test_desktop.py --app build/app/datachanger --artifacts build/e2e
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import oracle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OPTIONS = argparse.Namespace(app=None, artifacts=None)
TITLE = "datachanger"  # the boxes' caption: the executable's name


class DesktopTest(unittest.TestCase):
    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.folder = tempfile.mkdtemp(prefix="datachanger-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def start(self):
        program = desktop.Program(OPTIONS.app, self.folder, self.x)
        self.addCleanup(program.close)
        return program

    def file(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def source(self):
        return self.file("backup/ridings_data.vtq")

    def typical_run(self, wanted_shares, screenshot):
        """Load, Calculate, type the wanted shares (party -> text), Convert/Save, close."""
        source = self.source()
        program = self.start()

        program.click_button("Load")
        self.assertEqual(program.close_box(TITLE), "File Loaded")
        working_copy = oracle.compact(source)
        self.assertEqual(self.file("new.txt"), working_copy)
        self.assertEqual(program.log(), ["Reading ridings_data.vtq...", "Done.",
                                         "Compressing data and copying to new.txt...", "Done."])

        program.click_button("Calculate")
        shares = oracle.shares(working_copy)
        for party in (0, 3, 12):
            self.assertEqual(program.field_text(desktop.share_field(party, False)),
                             str(shares[party]))
            self.assertEqual(program.field_text(desktop.share_field(party, True)),
                             str(shares[party]))
        self.assertEqual(program.field_text(desktop.total_field(False)), str(sum(shares)))
        self.assertEqual(program.field_text(desktop.total_field(True)), str(sum(shares)))

        new_shares = list(shares)
        for party, text in wanted_shares.items():
            program.type_into(desktop.share_field(party, True), text)
            new_shares[party] = int(text)
        self.assertEqual(program.field_text(desktop.total_field(True)), str(sum(new_shares)))
        self.assertEqual(program.field_text(desktop.total_field(False)), str(sum(shares)))

        program.click_button("Convert/Save")
        self.assertEqual(program.close_box(TITLE), "Done.")
        ratios = [oracle.ratio(old, new) for old, new in zip(shares, new_shares)]
        self.assertEqual(self.file("ridings_data.vtq"), oracle.rescale(working_copy, ratios))
        self.assertEqual(
            program.log()[8:],
            ["Calculating ratios..."] +
            [f"Ratio {i}: {oracle.general(r)}" for i, r in enumerate(ratios)] +
            ["Done.", "Creating new ridings_data.vtq...", "Done."])
        self.assertEqual(self.source(), source, "the source was changed")

        program.screenshot(os.path.join(OPTIONS.artifacts, screenshot))
        self.assertEqual(program.close_window(), 0)

    def test_typical_run_on_the_demo_data(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        self.typical_run({0: "5000", 4: "1000", 9: "0"}, "demo-final.png")

    def test_typical_run_on_a_few_thousand_districts(self):
        os.makedirs(os.path.join(self.folder, "backup"))
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate_ridings.py"),
                        os.path.join(self.folder, "backup", "ridings_data.vtq"),
                        "--districts", "3000", "--seed", "7"], check=True)
        self.typical_run({1: "4321", 3: "99", 12: "700"}, "generated-final.png")

    def test_load_without_the_backup_folder(self):
        program = self.start()
        program.click_button("Load")
        self.assertEqual(program.close_box(TITLE), "Invalid filename.")
        self.assertEqual(program.log(), [""])
        self.assertFalse(os.path.exists(os.path.join(self.folder, "new.txt")))
        # Calculate stays disabled: a click on it does nothing.
        program.click_button("Calculate")
        self.assertEqual(program.field_text(desktop.share_field(0, False)), "0")
        self.assertEqual(program.find_windows("^" + TITLE + "$"), [])

    def test_letter_typed_into_a_share_field(self):
        program = self.start()
        program.type_into(desktop.share_field(2, True), "7")
        self.assertEqual(program.field_text(desktop.total_field(True)), "7")
        program.type_into(desktop.share_field(5, True), "x")
        self.assertEqual(program.close_box(TITLE), "'x' is not a valid integer value.")
        self.assertEqual(program.field_text(desktop.total_field(True)), "7")
        self.assertEqual(program.field_text(desktop.share_field(5, True)), "x")
        program.screenshot(os.path.join(OPTIONS.artifacts, "after-invalid-share.png"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.artifacts = os.path.abspath(args.app), os.path.abspath(args.artifacts)
    if not desktop.have_tools():
        print("Xvfb, xdotool, xclip or ImageMagick is missing", file=sys.stderr)
        return 1
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
