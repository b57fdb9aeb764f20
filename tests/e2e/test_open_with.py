"""The installed program as the desktop starts it: its data file opened with it from another
folder, as a file manager does (GLib's `gio open`, through the MIME type and the desktop entry
the package installs), and its data folder given on the command line.

    python3 test_open_with.py --entry /usr/share/applications/org.example.datachanger.desktop \\
        --artifacts build/e2e
"""
import argparse
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from scenarios import ROOT, DataFolder, bad_arguments  # noqa: E402

OPTIONS = argparse.Namespace(entry=None, artifacts=None)
TITLE = "datachanger"
# A data folder's name as users write them: spaces, accents, a dash outside Latin-1.
DATA_NAME = "Élections québécoises — 2026"


class OpenWithTest(DataFolder, unittest.TestCase):
    def setUp(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(OPTIONS.entry, encoding="utf-8")
        self.entry = parser["Desktop Entry"]
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.make_folder()
        self.data = os.path.join(self.folder, DATA_NAME)
        shutil.copytree(os.path.join(ROOT, "demo"), self.data)
        # Where the program is started from: the desktop's folder, not the data's.
        self.elsewhere = tempfile.mkdtemp(prefix="datachanger-elsewhere-")
        self.addCleanup(shutil.rmtree, self.elsewhere, True)

    def loads_in_the_data_folder(self, program):
        self.assertEqual(os.readlink(f"/proc/{program.process.pid}/cwd"), self.data)
        program.click("Button1")
        self.assertEqual(program.close_box(TITLE), "File Loaded")
        self.assertTrue(os.path.isfile(os.path.join(self.data, "new.txt")))
        self.assertEqual(os.listdir(self.elsewhere), [])
        program.screenshot(os.path.join(OPTIONS.artifacts, "opened-with.png"))

    def test_the_data_file_is_of_its_own_type_opened_by_the_entry(self):
        data_file = os.path.join(self.data, "backup", "ridings_data.vtq")
        info = self.x.run("gio", "info", "--attributes=standard::content-type", data_file).stdout
        mime_type = info.split("standard::content-type:")[1].split()[0]
        self.assertIn(mime_type + ";", self.entry["MimeType"])
        default = self.x.run("gio", "mime", mime_type).stdout
        self.assertIn(os.path.basename(OPTIONS.entry), default.splitlines()[0])

    def test_gio_open_on_the_data_file_works_in_its_data_folder(self):
        data_file = os.path.join(self.data, "backup", "ridings_data.vtq")
        program = desktop.LaunchedProgram(["gio", "open", data_file], self.elsewhere, self.x,
                                          self.entry["TryExec"])
        self.addCleanup(program.close)
        instance, window_class = desktop.window_class(self.x.display, program.window)
        self.assertEqual(window_class, self.entry["StartupWMClass"])
        self.assertEqual(instance, self.entry["StartupWMClass"])
        self.loads_in_the_data_folder(program)

    def test_the_data_folder_given_on_the_command_line(self):
        program = desktop.Program(shutil.which(self.entry["TryExec"]), self.elsewhere, self.x,
                                  [self.data])
        self.addCleanup(program.close)
        self.loads_in_the_data_folder(program)

    def test_a_bad_argument_is_named_in_a_box_and_nothing_is_written(self):
        missing = os.path.join(self.data, "nowhere")
        for argument, message, said in bad_arguments(missing):
            with self.subTest(argument=argument):
                program = desktop.Program(shutil.which(self.entry["TryExec"]), self.elsewhere,
                                          self.x, [argument], shows_window=False)
                self.addCleanup(program.close)
                self.assertEqual(program.close_box(TITLE), message)
                self.assertEqual(program.process.wait(timeout=10), 2)
                self.assertEqual(program.error_output(), f"{TITLE}: {said}\n")
                self.assertEqual(os.listdir(self.elsewhere), [])
                self.assertFalse(program.find_windows("^Form1$"))

    def without_a_display(self, *words):
        """The program run with `words` where there is no display, as in an SSH session."""
        no_display = {name: value for name, value in os.environ.items()
                      if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        return subprocess.run([shutil.which(self.entry["TryExec"]), *words], cwd=self.elsewhere,
                              env=no_display, capture_output=True, text=True, timeout=10,
                              check=False)

    def test_help_and_version_answer_on_standard_output_without_a_display(self):
        for option, first_line in [("--help", "Usage: datachanger [PATH]"),
                                   ("-h", "Usage: datachanger [PATH]"),
                                   ("--version", "datachanger (Data Changer) "),
                                   ("-v", "datachanger (Data Changer) ")]:
            with self.subTest(option=option):
                done = self.without_a_display(option)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertTrue(done.stdout.startswith(first_line), done.stdout)
                self.assertEqual(os.listdir(self.elsewhere), [])

    def test_a_bad_argument_is_refused_on_standard_error_without_a_display(self):
        missing = os.path.join(self.data, "nowhere")
        for words, message in [([argument], said)
                               for argument, _, said in bad_arguments(missing)] + [
                (["-style", "fusion", "--frobnicate"],
                 'there is no option "--frobnicate"; datachanger --help lists what it takes.')]:
            with self.subTest(words=words):
                done = self.without_a_display(*words)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (2, "", f"{TITLE}: {message}\n"))
                self.assertEqual(os.listdir(self.elsewhere), [])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--entry", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.entry, OPTIONS.artifacts = os.path.abspath(args.entry), os.path.abspath(args.artifacts)
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
