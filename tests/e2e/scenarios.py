"""The end-to-end cases that the Linux and the Windows program must both pass.

A test class mixes Scenarios into unittest.TestCase and provides:
  start()      the program started in self.folder, with press, text, type_into, log,
               close_box, has_box, close_window and screenshot;
  TITLE        the boxes' caption;
  artifacts    the folder for screenshots.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from desktop import share_field, total_field

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "reference"))
import oracle  # noqa: E402


def bad_arguments(missing):
    """Arguments the program refuses, each with what its box says and what it says on standard
    error, after its name: `missing`, a path that does not exist, and an option the program does
    not have."""
    return [(missing, f'Data Changer cannot open "{missing}": there is no such file or folder.',
             f'cannot open "{missing}": there is no such file or folder.'),
            ("--frobnicate",
             'datachanger has no option "--frobnicate"; datachanger --help lists what it takes.',
             'there is no option "--frobnicate"; datachanger --help lists what it takes.')]


class DataFolder:
    """A scratch folder for the program to work in, as self.folder."""

    def make_folder(self):
        self.folder = tempfile.mkdtemp(prefix="datachanger-e2e-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def file(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def source(self):
        return self.file("backup/ridings_data.vtq")


class Scenarios(DataFolder):
    def typical_run(self, wanted_shares, screenshot):
        """Load, Calculate, type the wanted shares (party -> text), Convert/Save, close."""
        source = self.source()
        program = self.start()

        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "File Loaded")
        working_copy = oracle.compact(source)
        self.assertEqual(self.file("new.txt"), working_copy)
        self.assertEqual(program.log(), ["Reading ridings_data.vtq...", "Done.",
                                         "Compressing data and copying to new.txt...", "Done."])

        program.click("Button3")
        shares = oracle.shares(working_copy)
        for party in (0, 3, 12):
            self.assertEqual(program.text(share_field(party, False)), str(shares[party]))
            self.assertEqual(program.text(share_field(party, True)), str(shares[party]))
        self.assertEqual(program.text(total_field(False)), str(sum(shares)))
        self.assertEqual(program.text(total_field(True)), str(sum(shares)))

        wanted = list(shares)
        for party, text in wanted_shares.items():
            program.type_into(share_field(party, True), text)
            wanted[party] = int(text)
        self.assertEqual(program.text(total_field(True)), str(sum(wanted)))
        self.assertEqual(program.text(total_field(False)), str(sum(shares)))

        program.click("Button2")
        self.assertEqual(program.close_box(self.TITLE), "Done.")
        ratios = [oracle.ratio(c, w) for c, w in zip(shares, wanted)]
        self.assertEqual(self.file("ridings_data.vtq"), oracle.rescale(working_copy, ratios))
        self.assertEqual(
            program.log()[8:],
            ["Calculating ratios..."] +
            [f"Ratio {i}: {oracle.general(r, self.DECIMAL)}" for i, r in enumerate(ratios)] +
            ["Done.", "Creating new ridings_data.vtq...", "Done."])
        self.assertEqual(self.source(), source, "the source was changed")

        program.screenshot(os.path.join(self.artifacts, screenshot))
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
        program.click("Button1")
        self.assertEqual(program.close_box(self.TITLE), "Invalid filename.")
        self.assertEqual(program.log(), [""])
        self.assertFalse(os.path.exists(os.path.join(self.folder, "new.txt")))
        # Calculate stays disabled: a click on it does nothing.
        program.click("Button3")
        self.assertEqual(program.text(share_field(0, False)), "0")
        self.assertFalse(program.has_box(self.TITLE))

    def test_access_keys_run_the_passes_their_buttons_run(self):
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        program = self.start()
        program.click("Memo1")
        program.key("alt+s")  # Convert/Save is not available yet: nothing happens
        program.key("alt+c")  # nor is Calculate
        program.key("alt+l")
        self.assertEqual(program.close_box(self.TITLE), "File Loaded")
        self.assertFalse(os.path.exists(os.path.join(self.folder, "ridings_data.vtq")))
        self.assertEqual(program.log(), ["Reading ridings_data.vtq...", "Done.",
                                         "Compressing data and copying to new.txt...", "Done."])
        program.key("alt+c")
        shares = oracle.shares(oracle.compact(self.source()))
        self.assertEqual(program.text(share_field(0, False)), str(shares[0]))
        program.click("Memo1")
        program.key("alt+s")
        self.assertEqual(program.close_box(self.TITLE), "Done.")
        self.assertTrue(os.path.exists(os.path.join(self.folder, "ridings_data.vtq")))

    def test_letter_typed_into_a_share_field(self):
        program = self.start()
        program.type_into(share_field(2, True), "7")
        self.assertEqual(program.text(total_field(True)), "7")
        program.type_into(share_field(5, True), "x")
        self.assertEqual(program.close_box(self.TITLE), "'x' is not a valid integer value.")
        self.assertEqual(program.text(total_field(True)), "7")
        self.assertEqual(program.text(share_field(5, True)), "x")
        program.screenshot(os.path.join(self.artifacts, "after-invalid-share.png"))
