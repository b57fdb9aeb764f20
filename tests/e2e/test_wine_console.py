"""datachanger.com under Wine, typed in Command Prompt as a Windows user types it: the scripted
run answers in the console with its status in ERRORLEVEL, writes what the reference model
(tests/reference/oracle.py) writes, shows every character in a console and writes UTF-8 when
redirected; any other command line opens the window program, and the console returns at once.

    python3 test_wine_console.py --app build-windows64/app/datachanger.exe \
        --console build-windows64/app/datachanger.com \
        --reader build-windows64/tests/e2e/window_reader.exe

Both programs are copied into a folder of their own, "Data Changer", as the installer puts them
in Program Files, and Command Prompt is started there: the shell finds the .com by the bare name
"datachanger" before the .exe. The test of the installer finds it by the PATH.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import desktop  # noqa: E402
import wine_desktop  # noqa: E402
from scenarios import ROOT, DataFolder, oracle  # noqa: E402

OPTIONS = argparse.Namespace(app=None, console=None, reader=None)
TITLE = "datachanger"
FIELDS = oracle.FIELDS


def console_lines(data):
    """Console output as lines, which must each end in CR LF."""
    text = data.decode("utf-8")
    if "\n" in text.replace("\r\n", "") or not text.endswith("\r\n"):
        raise AssertionError(f"a line that does not end in CR LF: {text!r}")
    return text.split("\r\n")[:-1]


class WineConsoleTest(DataFolder, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = desktop.XServer()
        cls.addClassCleanup(cls.x.close)
        cls.prefix = wine_desktop.WinePrefix(cls.x, OPTIONS.reader)
        cls.addClassCleanup(cls.prefix.close)
        cls.installed = os.path.join(cls.prefix.folder, "Data Changer")
        os.makedirs(cls.installed)
        shutil.copy(OPTIONS.app, os.path.join(cls.installed, "datachanger.exe"))
        shutil.copy(OPTIONS.console, os.path.join(cls.installed, "datachanger.com"))

    def setUp(self):
        self.make_folder()
        self.data = os.path.join(self.folder, "My Data")
        shutil.copytree(os.path.join(ROOT, "demo"), self.data)
        self.data_path = wine_desktop.windows_path(self.data)

    def typed(self, *words, env=None):
        """Command Prompt running the words in the program's folder: (exit status, standard
        output, standard error), both redirected to files. Its variables are expanded as each
        command runs (/v:on, !NAME!): %ERRORLEVEL% on the line of the command would be the
        status before it, as Windows and Wine 10 expand it when they read the line."""
        with tempfile.TemporaryFile() as output, tempfile.TemporaryFile() as errors:
            done = subprocess.run([wine_desktop.WINE, "cmd", "/v:on", "/c", *words],
                                  cwd=self.installed,
                                  env=desktop.changed_environment(self.prefix.env, env),
                                  stdin=subprocess.DEVNULL, stdout=output,
                                  stderr=errors, timeout=120)
            output.seek(0)
            errors.seek(0)
            return done.returncode, output.read(), errors.read()

    def files(self):
        return sorted(os.path.relpath(os.path.join(parent, name), self.folder)
                      for parent, _, names in os.walk(self.folder) for name in names)

    def test_shares_prints_the_current_shares_and_its_status_reaches_errorlevel(self):
        status, output, errors = self.typed("datachanger", "shares", self.data_path, "&",
                                            "echo", "status", "!ERRORLEVEL!")
        self.assertEqual((status, errors), (0, b""))
        working_copy = oracle.compact(self.source_of_data())
        shares = oracle.shares(working_copy)
        self.assertEqual(console_lines(output),
                         [f"{field}\t{share}" for field, share in zip(FIELDS, shares)] +
                         [f"Tot\t{sum(shares)}", "status 0"])
        self.assertEqual(self.data_file("new.txt"), working_copy)

    def test_rescale_writes_what_the_model_writes_and_prints_the_ratios(self):
        working_copy = oracle.compact(self.source_of_data())
        shares = oracle.shares(working_copy)
        given = {0: ("Lib", "3500"), 3: ("Bloc Qu\u00e9b\u00e9cois", "900")}
        words = [word for name, text in given.values() for word in ("--share", f"{name}={text}")]
        status, output, errors = self.typed("datachanger", "rescale", self.data_path, *words)
        self.assertEqual(status, 0, errors)
        wanted = [int(given[party][1]) if party in given else share
                  for party, share in enumerate(shares)]
        # The demo data's marker lines keep some counts: the file's shares are told, as on
        # Linux.
        written = oracle.shares(oracle.rescale(working_copy, [
            oracle.ratio(current, new) for current, new in zip(shares, wanted)]))
        differences = "; ".join(f"{FIELDS[party]} {written[party]}, not {wanted[party]}"
                                for party in given if abs(written[party] - wanted[party]) > 1)
        self.assertTrue(console_lines(errors)[0].startswith(
            f"{TITLE}: warning: the file written does not give the shares wanted: {differences}."))
        ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
        self.assertEqual(console_lines(output),
                         [f"{field}\t{oracle.general(r)}" for field, r in zip(FIELDS, ratios)])
        self.assertEqual(self.data_file("ridings_data.vtq"), oracle.rescale(working_copy, ratios))

    def test_a_series_saved_by_a_spreadsheet_writes_its_names_as_windows_spells_them(self):
        # Saved as Excel's "CSV (Comma delimited)" does, in Windows-1252 (LibreOffice made it:
        # tests/e2e/scenario_files/make); its output "out/\u00e9t\u00e9.vtq" becomes a file of
        # that name in UTF-16, which Wine shows Linux as UTF-8.
        shutil.copy(os.path.join(HERE, "scenario_files", "libreoffice-windows-1252.csv"),
                    os.path.join(self.data, "series.csv"))
        os.makedirs(os.path.join(self.data, "out"))
        series = f"{self.data_path}\\series.csv"
        status, output, errors = self.typed("datachanger", "rescale", self.data_path,
                                            "--scenarios", series)
        self.assertEqual(status, 0, errors)
        written = sorted(os.listdir(os.path.join(self.data, "out")))
        self.assertEqual(written, ["lib 3100, bloc 1500.vtq", "\u00e9t\u00e9.vtq"])
        working_copy = oracle.compact(self.data_file(os.path.join("backup", "ridings_data.vtq")))
        shares = oracle.shares(working_copy)
        wanted = [{0: 2900, 2: 2000}.get(party, share) for party, share in enumerate(shares)]
        ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
        self.assertEqual(self.data_file(os.path.join("out", "\u00e9t\u00e9.vtq")),
                         oracle.rescale(working_copy, ratios))

    def test_a_refusal_says_why_on_standard_error_with_status_2_and_writes_nothing(self):
        shutil.copy(os.path.join(self.data, "backup", "ridings_data.vtq"),
                    os.path.join(self.data, "backup", "other.vtq"))
        other = f"{self.data_path}\\backup\\other.vtq"
        before = self.files()
        for words, message in [
                (["rescale", self.data_path, "--share", "Nobody=1"],
                 'there is no party "Nobody"; the parties are '
                 + ", ".join(FIELDS[:-1]) + " and " + FIELDS[-1]
                 + ', or their names as the window shows them, in any of its languages.'),
                (["rescale", self.data_path, "--share", "Bloc Qu\u00e9b\u00e9cois=x"],
                 "cannot take --share Bloc Qu\u00e9b\u00e9cois=x: 'x' is not a "
                 "valid integer value."),
                (["shares", other],
                 f'cannot run on "{other}": a scripted run reads the folder\'s '
                 f'source data file, "{self.data_path}\\backup\\ridings_data.vtq"; name that '
                 'file, its backup folder or the data folder.'),
                (["rescale", self.data_path, "--balance", "--share", "Lib=6000", "--share",
                  "Con=5000"],
                 "--balance cannot give the other parties the rest of 10000: the shares given "
                 "add up to 11000."),
                (["rescale", self.data_path, "--share", "Lib=-5"],
                 "cannot take --share Lib=-5: a share is a whole number from 0, not "
                 "-5."),
                # Refused in the console, not by a window opened for it.
                (["--frobnicate"],
                 'there is no option "--frobnicate"; datachanger --help lists what it takes.')]:
            with self.subTest(words=words):
                status, output, errors = self.typed("datachanger", *words, "&", "echo", "status",
                                                    "!ERRORLEVEL!")
                self.assertEqual((status, console_lines(output), console_lines(errors)),
                                 (2, ["status 2"], [f"{TITLE}: {message}"]))
                self.assertEqual(self.files(), before)

    def test_a_failed_write_to_standard_output_ends_the_run_with_status_1(self):
        # Windows has no SIGPIPE: the program stops at the write a gone reader refuses, and
        # says so, as it does for a full disk or a standard output it was started without.
        program = subprocess.Popen([wine_desktop.WINE, "datachanger.com", "rescale",
                                    self.data_path, "--share", "Lib=4000"],
                                   cwd=self.installed, env=self.prefix.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        program.stdout.close()
        errors = program.stderr.read().decode()
        program.stderr.close()
        self.assertEqual(program.wait(timeout=120), 1, errors)
        self.assertRegex(errors, rf"^{TITLE}: write error: \S.*\r\n$")
        working_copy = oracle.compact(self.data_file(os.path.join("backup", "ridings_data.vtq")))
        ratios = [oracle.ratio(share, 4000 if party == 0 else share)
                  for party, share in enumerate(oracle.shares(working_copy))]
        self.assertEqual(self.data_file("ridings_data.vtq"), oracle.rescale(working_copy, ratios))

    def test_a_failed_pass_names_its_file_and_what_windows_says_with_status_1(self):
        shutil.rmtree(os.path.join(self.data, "backup"))
        status, output, errors = self.typed("datachanger", "shares", self.data_path)
        source = f"{self.data_path}\\backup\\ridings_data.vtq"
        self.assertEqual((status, output), (1, b""))
        self.assertRegex(console_lines(errors)[0],
                         rf'^{TITLE}: cannot read "{re.escape(source)}": Invalid filename\. '
                         r"\(\S.*\)$")

    def test_a_console_shows_every_character_whatever_its_code_page(self):
        # A terminal gives Wine's processes a console; it shows what they write to it as UTF-8.
        # Text written as bytes would be read in the console's code page (850 or 437 here), and
        # "Québécois" would not show.
        command = shlex.join([wine_desktop.WINE, "cmd", "/c", "datachanger", "rescale",
                              self.data_path, "--share", "Bloc Qu\u00e9b\u00e9cois=x"])
        with tempfile.TemporaryFile() as terminal:
            done = subprocess.run(["script", "--quiet", "--return", "--command", command,
                                   "/dev/null"], cwd=self.installed, env=self.prefix.env,
                                  stdin=subprocess.DEVNULL, stdout=terminal, timeout=120)
            terminal.seek(0)
            shown = terminal.read()
        self.assertEqual(done.returncode, 2)
        self.assertIn("--share Bloc Qu\u00e9b\u00e9cois=x: 'x' is not".encode(), shown)

    def test_a_french_display_language_gives_french_and_the_same_data(self):
        french = wine_desktop.french_display_language(self.prefix.folder)
        status, output, errors = self.typed("datachanger", "rescale", self.data_path, "--share",
                                            "Vert=x", env=french)
        self.assertEqual((status, output, console_lines(errors)), (2, b"", [
            f"{TITLE}: --share Vert=x n'est pas accept\u00e9\u00a0: \u00ab\u00a0x\u00a0\u00bb "
            "n'est pas un nombre entier valide."]))
        status, output, errors = self.typed("datachanger", "shares", self.data_path, env=french)
        self.assertEqual((status, errors), (0, b""))
        self.assertEqual(console_lines(output)[-1], "Tot\t10000")
        status, output, _ = self.typed("datachanger", "/?", env=french)
        self.assertTrue(console_lines(output)[0].startswith("Utilisation\u00a0: datachanger"))

    def test_help_and_version_answer_in_the_console(self):
        status, output, errors = self.typed("datachanger", "--version")
        self.assertEqual((status, errors), (0, b""))
        self.assertRegex(console_lines(output)[0],
                         r"^datachanger \(Data Changer\) \d+\.\d+\.\d+$")
        status, output, errors = self.typed("datachanger", "/?")
        self.assertEqual((status, errors), (0, b""))
        lines = console_lines(output)
        self.assertEqual(lines[:2], ["Usage: datachanger [PATH]",
                                     "  or:  datachanger shares [PATH]"])
        self.assertIn("  /?, -h, --help    show this help and end", lines)

    def test_a_path_opens_the_window_program_and_the_console_returns_at_once(self):
        program = wine_desktop.WineProgram("cmd", OPTIONS.reader, self.installed, self.prefix,
                                           self.x, arguments=["/c", "datachanger", self.data_path],
                                           launcher=True)
        self.addCleanup(program.close)
        # The console is done while the window it opened is still there.
        self.assertEqual(program.process.wait(timeout=30), 0)
        self.assertEqual(program.main_window()["caption"], "Form1")
        program.click("Button1")
        self.assertEqual(program.close_box(TITLE), "File Loaded")
        self.assertEqual(self.data_file("new.txt"), oracle.compact(self.source_of_data()))
        program.close_window()

    def source_of_data(self):
        return self.data_file(os.path.join("backup", "ridings_data.vtq"))

    def data_file(self, name):
        with open(os.path.join(self.data, name), "rb") as f:
            return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--console", required=True)
    parser.add_argument("--reader", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.console = os.path.abspath(args.app), os.path.abspath(args.console)
    OPTIONS.reader = os.path.abspath(args.reader)
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
