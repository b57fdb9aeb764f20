"""Checks the files of a release in dist/: the names, what each zip holds, that the programs in
the zips (datachanger.exe and datachanger.com) are the builds that the Windows tests checked and
ran, that each zip carries the
notices of the libraries its program contains, that each installer holds its zip's files and
declares what it installs, and that the packaged Linux program has no RPATH.

    python3 check_release.py dist 1.1.0 build-windows/app/datachanger.exe \
        build-windows64/app/datachanger.exe
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
# An 8.3 name: one to eight characters of those a short name may hold, then a dot and one to
# three of them, or no dot.
SHORT_NAME = re.compile(r"[A-Za-z0-9_^$~!#%&'@`(){}-]{1,8}(\.[A-Za-z0-9_^$~!#%&'@`(){}-]{1,3})?")
CHECK_EXECUTABLE = os.path.join(HERE, "..", "windows", "check_executable.py")
DIST = VERSION = None
BUILDS = {}


class Release(unittest.TestCase):
    def zip_path(self, architecture):
        return os.path.join(DIST, f"datachanger-{VERSION}-windows-{architecture}.zip")

    def msi_path(self, architecture):
        return os.path.join(DIST, f"datachanger-{VERSION}-windows-{architecture}.msi")

    def test_dist_holds_the_five_files_and_their_checksums(self):
        self.assertEqual(sorted(os.listdir(DIST)), sorted([
            "SHA256SUMS", f"datachanger_{VERSION}-1_amd64.deb",
            f"datachanger-{VERSION}-windows-x86.zip", f"datachanger-{VERSION}-windows-x64.zip",
            f"datachanger-{VERSION}-windows-x86.msi", f"datachanger-{VERSION}-windows-x64.msi"]))
        with open(os.path.join(DIST, "SHA256SUMS")) as f:
            named = sorted(line.split()[1] for line in f)
        self.assertEqual(named, sorted(n for n in os.listdir(DIST) if n != "SHA256SUMS"))

    def test_each_zip_holds_its_programs_the_guide_and_the_licence(self):
        for architecture, build in BUILDS.items():
            with self.subTest(architecture), zipfile.ZipFile(self.zip_path(architecture)) as z:
                self.assertEqual(z.namelist(), ["datachanger.exe", "datachanger.com",
                                                "README.txt", "LISEZ-MOI.txt", "LICENSE.txt",
                                                "THIRD-PARTY-NOTICES.txt"])
                for name in ("datachanger.exe", "datachanger.com"):
                    with open(os.path.join(os.path.dirname(build), name), "rb") as f:
                        self.assertEqual(z.read(name), f.read(),
                                         f"{name} is not the build the Windows tests ran on")
                    with tempfile.TemporaryDirectory() as folder:
                        program = z.extract(name, folder)
                        subprocess.run([sys.executable, CHECK_EXECUTABLE, program, architecture,
                                        VERSION], check=True)

    def test_guide_licence_and_notices_read_in_notepad(self):
        with zipfile.ZipFile(self.zip_path("x86")) as z:
            guide, licence = z.read("README.txt"), z.read("LICENSE.txt")
            french_guide = z.read("LISEZ-MOI.txt")
            notices = z.read("THIRD-PARTY-NOTICES.txt")
        for name, text in (("README.txt", guide), ("LISEZ-MOI.txt", french_guide),
                           ("LICENSE.txt", licence), ("THIRD-PARTY-NOTICES.txt", notices)):
            with self.subTest(name):
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "a line end without CR")
                self.assertTrue(text.endswith(b"\r\n"))
        self.assertTrue(guide.startswith(b"\xef\xbb\xbf# Data Changer user guide\r\n"))
        guide_text = guide.decode("utf-8-sig")
        self.assertIn("## When something goes wrong", guide_text)
        self.assertNotIn("![", guide_text)
        self.assertNotIn(".png", guide_text)
        self.assertTrue(licence.startswith(b"MIT License\r\n"))
        self.assertTrue(french_guide.startswith(
            "\ufeff# Guide de l'utilisateur de Data Changer\r\n".encode()))
        french_text = french_guide.decode("utf-8-sig")
        self.assertIn("## Quand quelque chose ne va pas", french_text)
        self.assertNotIn(".png", french_text)

    def test_notices_name_the_statically_linked_libraries_with_their_licences(self):
        for architecture in BUILDS:
            with self.subTest(architecture), zipfile.ZipFile(self.zip_path(architecture)) as z:
                notices = z.read("THIRD-PARTY-NOTICES.txt").decode("utf-8-sig")
                notices = notices.replace("\r\n", "\n")
                self.assertIn(f"datachanger.exe and datachanger.com (Windows, {architecture})",
                              notices)
                for component, package, licence_text in (
                        ("MinGW-w64 runtime", "mingw-w64-", "License: ZPL-2.1"),
                        ("winpthreads", "mingw-w64-", "License: BSD-3-clause-Lockless"),
                        ("libstdc++", "g++-mingw-w64-", "GCC RUNTIME LIBRARY EXCEPTION")):
                    listed = (rf"\d\. {re.escape(component)}: [^\n]*\n(?:   [^\n]*\n)*?"
                              rf"   from the Debian package {re.escape(package)}\S+ \S+:")
                    self.assertRegex(notices, listed)
                    self.assertIn(licence_text, notices)
                # The licence of winpthreads' pthread.h in full, with its clauses.
                self.assertIn("Neither the name of Lockless Inc.", notices)

    def test_each_installer_holds_its_zips_files_in_program_files(self):
        for architecture in BUILDS:
            with self.subTest(architecture), tempfile.TemporaryDirectory() as folder, \
                    zipfile.ZipFile(self.zip_path(architecture)) as z:
                subprocess.run(["msiextract", "-C", folder, self.msi_path(architecture)],
                               check=True, capture_output=True)
                # msiextract names ProgramFilesFolder but not ProgramFiles64Folder.
                installed = next(os.path.join(parent, name) for parent, names, _ in os.walk(folder)
                                 for name in names if name == "Data Changer")
                self.assertEqual(sorted(os.listdir(installed)), sorted(z.namelist()))
                for name in z.namelist():
                    with open(os.path.join(installed, name), "rb") as f:
                        self.assertEqual(f.read(), z.read(name), name)
                directories = msi_table(self.msi_path(architecture), "Directory")
                program_files = "ProgramFiles64Folder" if architecture == "x64" else \
                    "ProgramFilesFolder"
                self.assertIn(("INSTALLDIR", program_files, "DATACH~1|Data Changer"), directories)

    def test_each_installer_declares_its_product_shortcut_path_and_association(self):
        for architecture in BUILDS:
            with self.subTest(architecture):
                msi = self.msi_path(architecture)
                properties = dict(row[:2] for row in msi_table(msi, "Property"))
                self.assertEqual({name: properties.get(name) for name in (
                    "ProductName", "ProductVersion", "Manufacturer", "ALLUSERS",
                    "ARPPRODUCTICON", "ARPURLINFOABOUT")}, {
                    "ProductName": "Data Changer", "ProductVersion": VERSION,
                    "Manufacturer": "Data Changer developers", "ALLUSERS": "1",
                    "ARPPRODUCTICON": "datachanger.ico",
                    "ARPURLINFOABOUT": "https://datachanger.example.org/"})
                self.assertEqual([row[0] for row in msi_table(msi, "Icon")], ["datachanger.ico"])
                # The shortcut starts the program in the user's Documents, not in Program Files.
                shortcut, = msi_table(msi, "Shortcut")
                self.assertEqual((shortcut[1], shortcut[2], shortcut[4], shortcut[8], shortcut[11]),
                                 ("ProgramMenuFolder", "DATACH~1|Data Changer",
                                  "[#datachanger.exe]", "datachanger.ico", "PersonalFolder"))
                # Its description in the user's language, from the program's string 101 (the
                # English beside it for a system that reads no resources).
                self.assertEqual((shortcut[6], shortcut[14], shortcut[15]),
                                 ("Rescale the party vote counts of a district data file",
                                  "[#datachanger.exe]", "101"))
                values = {(row[2], row[3]): row[4] for row in msi_table(msi, "Registry")}
                classes = "Software\\Classes\\"
                for key, name, value in [
                        ("DataChanger.vtq\\shell\\open\\command", "", '"[#datachanger.exe]" "%1"'),
                        ("DataChanger.vtq\\DefaultIcon", "", "[#datachanger.exe],0"),
                        ("DataChanger.vtq", "", "Data Changer data file"),
                        ("DataChanger.vtq", "FriendlyTypeName", "@[#datachanger.exe],-102"),
                        (".vtq\\OpenWithProgids", "DataChanger.vtq", ""),
                        ("Applications\\datachanger.exe\\SupportedTypes", ".vtq", ""),
                        (".vtq", "", "DataChanger.vtq")]:
                    self.assertEqual(values.get((classes + key, name)), value, key)
                # .vtq's own default only where no other program holds it.
                conditions = {row[0]: row[4] for row in msi_table(msi, "Component")}
                self.assertEqual(conditions["VtqDefault"],
                                 'NOT VTQ_DEFAULT OR VTQ_DEFAULT = "DataChanger.vtq"')
                # The folder on the system PATH with the console program, taken off at
                # uninstall, by the actions that write and remove it.
                self.assertEqual(msi_table(msi, "Environment"),
                                 [("Path", "=-*PATH", "[~];[INSTALLDIR]", "Console")])
                sequence = dict(row[::2] for row in msi_table(msi, "InstallExecuteSequence"))
                self.assertEqual((sequence.get("RemoveEnvironmentStrings"),
                                  sequence.get("WriteEnvironmentStrings")), ("3300", "5200"))
                downgrade, = msi_table(msi, "LaunchCondition")
                self.assertEqual(downgrade[0], "NOT WIX_DOWNGRADE_DETECTED")
                self.assertIn("A newer version of Data Changer is already installed", downgrade[1])
                summary = subprocess.run(["msiinfo", "suminfo", msi], check=True,
                                         capture_output=True, text=True).stdout
                self.assertIn(f"Template: {'x64' if architecture == 'x64' else 'Intel'};1033",
                              summary)

    def test_each_name_an_installer_gives_has_a_short_name(self):
        # Where the long name is no 8.3 name, "SHORT|long", as ICE03 asks; each short name once
        # in its folder.
        for architecture in BUILDS:
            with self.subTest(architecture):
                msi = self.msi_path(architecture)
                # (folder, name): the files are all in INSTALLDIR.
                names = [("INSTALLDIR", row[2]) for row in msi_table(msi, "File")]
                names += [(row[1], row[2]) for row in msi_table(msi, "Directory")
                          if row[2] not in (".", "SourceDir")]
                names += [(row[1], row[2]) for row in msi_table(msi, "Shortcut")]
                self.assertIn(("INSTALLDIR", "DATACH~1.EXE|datachanger.exe"), names)
                short_names = {}
                for folder, name in names:
                    short, _, long_name = name.rpartition("|")
                    if not short:
                        self.assertRegex(long_name, SHORT_NAME.pattern + "$", "no short name")
                        short = long_name
                    self.assertRegex(short, SHORT_NAME.pattern + "$", name)
                    short_names.setdefault(folder, []).append(short.upper())
                for folder, shorts in short_names.items():
                    self.assertEqual(len(shorts), len(set(shorts)), folder)

    def test_packaged_programs_have_no_rpath_and_the_command_no_toolkit(self):
        with tempfile.TemporaryDirectory() as folder:
            package = os.path.join(DIST, f"datachanger_{VERSION}-1_amd64.deb")
            subprocess.run(["dpkg-deb", "-x", package, folder], check=True)
            for program in ("usr/bin/datachanger", "usr/libexec/datachanger/datachanger"):
                dynamic = subprocess.run(["readelf", "-d", os.path.join(folder, program)],
                                         check=True, capture_output=True, text=True).stdout
                self.assertIn("(NEEDED)", dynamic, program)
                self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)", program)
                # The command a script starts loads no Qt; the window program it becomes does.
                self.assertEqual("libQt" in dynamic, program.startswith("usr/libexec"), program)


def msi_table(msi, table):
    """The rows of one of an installer's tables, each a tuple of its columns' texts."""
    exported = subprocess.run(["msiinfo", "export", msi, table], check=True, capture_output=True,
                              text=True).stdout
    return [tuple(line.split("\t")) for line in exported.splitlines()[3:]]


if __name__ == "__main__":
    DIST, VERSION = sys.argv[1], sys.argv[2]
    BUILDS = {"x86": sys.argv[3], "x64": sys.argv[4]}
    del sys.argv[1:5]
    unittest.main(verbosity=2)
