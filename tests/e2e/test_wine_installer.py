"""The Windows installer under Wine, as an administrator deploys it and a user meets it: a
silent install into a fresh Wine installation, the Start-menu shortcut and the .vtq association
found there, a data file opened through the shell, the console program found by the system PATH
from another folder and writing the bytes the Linux program writes, an upgrade, a refused
downgrade, and an uninstall that leaves nothing of the installer's and everything of the user's.

    python3 test_wine_installer.py --msi dist/datachanger-1.1.0-windows-x64.msi --version 1.1.0 \
        --reader build-windows64/tests/e2e/window_reader.exe --artifacts build-release/e2e \
        --linux-program build-release/app/datachanger

What only Windows itself can show, these tests cannot: Wine puts a per-machine shortcut in the
user's Start menu, writes no DisplayIcon for Apps & features, shows no box for a refused
downgrade in a silent install (the message is checked in the installer's tables), and knows no
UserChoice, the choice of program a user makes in "Open with". Wine 8's uninstall takes the
program's folder off the PATH but leaves the ";" before it, where Windows takes both: the PATH's
folders are compared.
"""
import argparse
import glob
import json
import os
import re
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
from scenarios import ROOT, DataFolder  # noqa: E402

OPTIONS = argparse.Namespace(msi=None, version=None, reader=None, artifacts=None,
                             linux_program=None)
MAKE_MSI = os.path.join(HERE, "..", "..", "packaging", "make_msi.py")
TITLE = "datachanger"
INSTALLED = r"C:\Program Files\Data Changer\datachanger.exe"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
ENVIRONMENT = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
FOLDER_ON_PATH = "C:\\Program Files\\Data Changer\\"
# Every key the installer writes, but .vtq's (which it shares with other programs).
# reg's legitimate answer for a key or a value that is not there, with status 1. Status 1 with
# anything else (nothing at all, when Wine could not start reg) is a failure.
NOT_THERE = re.compile(r"^reg: Unable to find the specified registry (key|value)\s*$", re.M)
# What Wine says of its own failures: its loader, its processes, the programs' error channels.
WINE_ERRORS = "-all,err+module,err+process,err+reg,err+cmd"
KEYS = [r"HKCR\DataChanger.vtq", r"HKCR\Applications\datachanger.exe",
        r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\datachanger.exe"]


def older_installer(msi, folder):
    """An installer of version 0.1.0 with the same files, made by the same recipe."""
    files, streams = os.path.join(folder, "files"), os.path.join(folder, "streams")
    subprocess.run(["msiextract", "-C", files, msi], check=True, capture_output=True)
    os.makedirs(streams)
    subprocess.run(["msidump", "-s", "-d", streams, msi], check=True, capture_output=True)
    installed = next(os.path.join(parent, name) for parent, names, _ in os.walk(files)
                     for name in names if name == "Data Changer")
    documents = [f"--document={name}={os.path.join(installed, name)}"
                 for name in sorted(os.listdir(installed)) if not name.startswith("datachanger.")]
    older = os.path.join(folder, "older.msi")
    subprocess.run([sys.executable, MAKE_MSI, older, "--architecture", "x64", "--version",
                    "0.1.0", "--program", os.path.join(installed, "datachanger.exe"),
                    "--console-program", os.path.join(installed, "datachanger.com"), "--icon",
                    os.path.join(streams, "_Streams", "Icon.datachanger.ico"), *documents],
                   check=True)
    return older


class WineInstallerTest(DataFolder, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = desktop.XServer()
        cls.addClassCleanup(cls.x.close)

    def setUp(self):
        self.make_folder()
        self.prefix = wine_desktop.WinePrefix(self.x, OPTIONS.reader)
        self.addCleanup(self.prefix.close)
        self.drive_c = os.path.join(self.prefix.env["WINEPREFIX"], "drive_c")

    def msiexec(self, *args, msi=None):
        """msiexec's exit status; what it and Wine's installer, loader and processes said of
        their errors (the only sources of a status such as 1, which no Windows Installer error
        gives: msiexec's own refusals of its arguments and of its log, and Wine failing to
        start it) is kept for the message of a failed check."""
        log = os.path.join(self.folder, "msiexec.log")
        status, printed = self.prefix.wine(
            "msiexec", *args, wine_desktop.windows_path(os.path.abspath(msi or OPTIONS.msi)),
            "/qn", "/l*v", wine_desktop.windows_path(log),
            debug="-all,err+msi,err+module,err+process")
        self.last_log = printed.splitlines()
        if os.path.exists(log):
            with open(log, "rb") as f:
                self.last_log += f.read().decode("utf-8", errors="replace").splitlines()
            os.remove(log)
        return status

    def log_tail(self):
        """The end of what the last msiexec printed and logged, and every line that names an
        error."""
        errors = [line for line in self.last_log if "error" in line.lower()]
        return "\n".join(["msiexec logged:", *errors, "...", *self.last_log[-15:]])

    def reg(self, *args, absent=False):
        """What Wine's reg printed; None where it answered that the key or the value is not
        there, if `absent` allows that. Any other failure fails the test with what reg and Wine
        said."""
        status, printed = self.prefix.wine("reg", *args, debug=WINE_ERRORS)
        if status == 0:
            return printed
        if absent and status == 1 and NOT_THERE.search(printed):
            return None
        self.fail(f"reg {' '.join(args)} ended with status {status}: {printed!r}")

    def value(self, key, name=None):
        """A registry value's text, or None where the key or the value does not exist."""
        output = self.reg("query", key, *(["/v", name] if name else ["/ve"]), absent=True)
        # "    NAME    TYPE    DATA", the data left out where it is empty.
        for line in (output or "").splitlines():
            fields = line.split("    ")
            if len(fields) >= 3 and fields[0] == "" and fields[1] == (name or "(Default)"):
                return fields[3] if len(fields) > 3 else ""
        return None

    def indirect_string(self, reference, french=False):
        """The text a registry value "@FILE,-ID" names, as Explorer reads it for a user whose
        display language is English, or French."""
        env = wine_desktop.french_display_language(self.folder) if french else None
        status, printed = self.prefix.wine(OPTIONS.reader, "--indirect-string", reference,
                                           env=env)
        self.assertEqual(status, 0, printed)
        return json.loads(printed)

    def exists(self, key):
        return self.reg("query", key, absent=True) is not None

    def installed_versions(self):
        output = self.reg("query", UNINSTALL, "/s")
        entries = output.split("HKEY_LOCAL_MACHINE")[1:]
        return [line.split()[-1] for entry in entries if "    Data Changer" in entry
                for line in entry.splitlines() if line.strip().startswith("DisplayVersion")]

    def path_folders(self):
        """The folders of the system PATH, which consoles opened from now on search."""
        return [folder for folder in self.value(ENVIRONMENT, "PATH").split(";") if folder]

    def shortcuts(self):
        return glob.glob(os.path.join(glob.escape(self.drive_c), "**", "Data Changer.lnk"),
                         recursive=True)

    def test_installs_opens_a_data_file_through_the_shell_and_uninstalls_clean(self):
        self.assertEqual(self.msiexec("/i"), 0, self.log_tail())
        program_files = os.path.join(self.drive_c, "Program Files", "Data Changer")
        self.assertEqual(sorted(os.listdir(program_files)), [
            "LICENSE.txt", "LISEZ-MOI.txt", "README.txt", "THIRD-PARTY-NOTICES.txt",
            "datachanger.com", "datachanger.exe"])
        shortcut, = self.shortcuts()
        with open(shortcut, "rb") as f:
            self.assertIn(INSTALLED.encode(), f.read())
        self.assertEqual(self.installed_versions(), [OPTIONS.version])
        self.assertEqual(self.value(r"HKCR\.vtq"), "DataChanger.vtq")
        self.assertEqual(self.value(r"HKCR\DataChanger.vtq\shell\open\command"),
                         f'"{INSTALLED}" "%1"')
        self.assertEqual(self.value(r"HKCR\Applications\datachanger.exe\SupportedTypes", ".vtq"),
                         "")

        # A data file in a folder with spaces, opened as Explorer opens it, from elsewhere.
        data = os.path.join(self.folder, "My Data")
        shutil.copytree(os.path.join(ROOT, "demo"), data)
        elsewhere = os.path.join(self.folder, "elsewhere")
        os.makedirs(elsewhere)
        data_file = wine_desktop.windows_path(os.path.join(data, "backup", "ridings_data.vtq"))
        program = wine_desktop.WineProgram("cmd", OPTIONS.reader, elsewhere, self.prefix, self.x,
                                           arguments=["/c", "start", "", data_file],
                                           launcher=True)
        self.addCleanup(program.close)
        self.assertTrue(any(INSTALLED.encode() in command for command in wine_commands()))
        program.click("Button1")
        self.assertEqual(program.close_box(TITLE), "File Loaded")
        program.screenshot(os.path.join(OPTIONS.artifacts, "installed-opened-with.png"))
        self.assertTrue(os.path.isfile(os.path.join(data, "new.txt")))
        self.assertEqual(os.listdir(elsewhere), [])
        program.close_window()

        # The file type's name, in the user's display language, from the program's resources
        # (last: a Wine process started with a French display language makes the prefix's
        # regional format French too).
        type_name = self.value(r"HKCR\DataChanger.vtq", "FriendlyTypeName")
        self.assertEqual(type_name, f"@{INSTALLED},-102")
        self.assertEqual(self.indirect_string(type_name), "Data Changer data file")
        self.assertEqual(self.indirect_string(type_name, french=True),
                         "Fichier de donn\u00e9es Data Changer")

        self.assertEqual(self.msiexec("/x"), 0, self.log_tail())
        self.assertFalse(os.path.exists(program_files))
        self.assertEqual(self.shortcuts(), [])
        self.assertEqual(self.installed_versions(), [])
        self.assertEqual([key for key in KEYS + [r"HKCR\.vtq"] if self.exists(key)], [])
        # Nothing of the user's is gone.
        self.assertEqual(sorted(os.listdir(data)), ["backup", "new.txt"])

    def test_the_console_program_is_on_the_path_until_uninstalled(self):
        before = self.path_folders()
        self.assertNotIn(FOLDER_ON_PATH, before)
        self.assertEqual(self.msiexec("/i"), 0, self.log_tail())
        self.assertEqual(self.path_folders(), before + [FOLDER_ON_PATH])

        # "datachanger" typed in a new Command Prompt in another folder, and the Linux program
        # on a copy of the same data.
        data, linux_data = (os.path.join(self.folder, name) for name in ("My Data", "linux"))
        for folder in (data, linux_data):
            shutil.copytree(os.path.join(ROOT, "demo"), folder)
        elsewhere = os.path.join(self.folder, "elsewhere")
        os.makedirs(elsewhere)
        shares = ["--share", "Lib=3500", "--share", "Bloc Qu\u00e9b\u00e9cois=900"]
        # ERRORLEVEL as the command ends (/v:on, !NAME!), not as the line is read.
        status, printed = self.prefix.wine(
            "cmd", "/v:on", "/c", "datachanger", "rescale", wine_desktop.windows_path(data),
            *shares, "&", "echo", "status", "!ERRORLEVEL!", cwd=elsewhere)
        linux = subprocess.run([OPTIONS.linux_program, "rescale", linux_data, *shares],
                               capture_output=True, check=True, timeout=60)
        # The ratios, then the warning that the demo data's marker lines keep some counts.
        self.assertEqual((status, printed.replace("\r\n", "\n")),
                         (0, linux.stdout.decode() + linux.stderr.decode() + "status 0\n"))
        for name in ("new.txt", "ridings_data.vtq"):
            with open(os.path.join(data, name), "rb") as windows, \
                    open(os.path.join(linux_data, name), "rb") as linux_file:
                self.assertEqual(windows.read(), linux_file.read(), name)
        self.assertEqual(os.listdir(elsewhere), [])
        # A refusal's status reaches the console too.
        status, printed = self.prefix.wine("cmd", "/c", "datachanger", "rescale",
                                           "--share", "Nobody=1", cwd=elsewhere)
        self.assertEqual(status, 2, printed)

        self.assertEqual(self.msiexec("/x"), 0, self.log_tail())
        self.assertEqual(self.path_folders(), before)
        # Nothing answers to the name any more (Wine 8's Command Prompt says nothing of a
        # command it cannot find, and ends with status 0; Windows' ends with 9009). Wine's own
        # failure to start it would print its error lines.
        status, printed = self.prefix.wine("cmd", "/c", "datachanger", "--version",
                                           cwd=elsewhere, debug=WINE_ERRORS)
        self.assertIn(status, (0, 9009), printed)
        self.assertNotIn("err:", printed)
        self.assertNotIn("Data Changer", printed)

    def test_an_upgrade_replaces_the_older_version_and_a_downgrade_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            older = older_installer(OPTIONS.msi, folder)
            self.assertEqual(self.msiexec("/i", msi=older), 0, self.log_tail())
            self.assertEqual(self.installed_versions(), ["0.1.0"])
            self.assertEqual(self.msiexec("/i"), 0, self.log_tail())
            self.assertEqual(self.installed_versions(), [OPTIONS.version])
            self.assertEqual(len(self.shortcuts()), 1)
            self.assertEqual(self.path_folders().count(FOLDER_ON_PATH), 1)
            self.assertNotEqual(self.msiexec("/i", msi=older), 0, self.log_tail())
            self.assertEqual(self.installed_versions(), [OPTIONS.version])
        self.assertEqual(self.msiexec("/x"), 0, self.log_tail())
        self.assertEqual(self.installed_versions(), [])

    def test_an_association_another_program_holds_stays_its(self):
        self.reg("add", r"HKCR\.vtq", "/ve", "/d", "OtherProgram.vtq", "/f")
        self.assertEqual(self.msiexec("/i"), 0, self.log_tail())
        self.assertEqual(self.value(r"HKCR\.vtq"), "OtherProgram.vtq")
        self.assertEqual(self.value(r"HKCR\.vtq\OpenWithProgids", "DataChanger.vtq"), "")
        self.assertEqual(self.msiexec("/x"), 0, self.log_tail())
        self.assertEqual(self.value(r"HKCR\.vtq"), "OtherProgram.vtq")
        self.assertIsNone(self.value(r"HKCR\.vtq\OpenWithProgids", "DataChanger.vtq"))


def wine_commands():
    """The command lines of the machine's processes, as Wine shows a Windows program's."""
    commands = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                commands.append(f.read().replace(b"\0", b" "))
        except OSError:
            pass  # a process that has ended meanwhile
    return commands


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--msi", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--linux-program", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.msi, OPTIONS.version = os.path.abspath(args.msi), args.version
    OPTIONS.reader = os.path.abspath(args.reader)
    OPTIONS.artifacts = os.path.abspath(args.artifacts)
    OPTIONS.linux_program = os.path.abspath(args.linux_program)
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
