"""Checks the files of a release in dist/: the names, what each zip holds, that the programs in
the zips are the builds that the Windows tests checked and ran, that each zip carries the
notices of the libraries its program contains, and that the packaged Linux program has no RPATH.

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
CHECK_EXECUTABLE = os.path.join(HERE, "..", "windows", "check_executable.py")
DIST = VERSION = None
BUILDS = {}


class Release(unittest.TestCase):
    def zip_path(self, architecture):
        return os.path.join(DIST, f"datachanger-{VERSION}-windows-{architecture}.zip")

    def test_dist_holds_the_three_files_and_their_checksums(self):
        self.assertEqual(sorted(os.listdir(DIST)), sorted([
            "SHA256SUMS", f"datachanger_{VERSION}-1_amd64.deb",
            f"datachanger-{VERSION}-windows-x86.zip", f"datachanger-{VERSION}-windows-x64.zip"]))
        with open(os.path.join(DIST, "SHA256SUMS")) as f:
            named = sorted(line.split()[1] for line in f)
        self.assertEqual(named, sorted(n for n in os.listdir(DIST) if n != "SHA256SUMS"))

    def test_each_zip_holds_its_program_the_guide_and_the_licence(self):
        for architecture, build in BUILDS.items():
            with self.subTest(architecture), zipfile.ZipFile(self.zip_path(architecture)) as z:
                self.assertEqual(z.namelist(), ["datachanger.exe", "README.txt", "LICENSE.txt",
                                                "THIRD-PARTY-NOTICES.txt"])
                with open(build, "rb") as f:
                    self.assertEqual(z.read("datachanger.exe"), f.read(),
                                     "the program is not the build the Windows tests ran on")
                with tempfile.TemporaryDirectory() as folder:
                    program = z.extract("datachanger.exe", folder)
                    subprocess.run([sys.executable, CHECK_EXECUTABLE, program, architecture,
                                    VERSION], check=True)

    def test_guide_licence_and_notices_read_in_notepad(self):
        with zipfile.ZipFile(self.zip_path("x86")) as z:
            guide, licence = z.read("README.txt"), z.read("LICENSE.txt")
            notices = z.read("THIRD-PARTY-NOTICES.txt")
        for name, text in (("README.txt", guide), ("LICENSE.txt", licence),
                           ("THIRD-PARTY-NOTICES.txt", notices)):
            with self.subTest(name):
                self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), "a line end without CR")
                self.assertTrue(text.endswith(b"\r\n"))
        self.assertTrue(guide.startswith(b"\xef\xbb\xbf# Data Changer user guide\r\n"))
        guide_text = guide.decode("utf-8-sig")
        self.assertIn("## When something goes wrong", guide_text)
        self.assertNotIn("![", guide_text)
        self.assertNotIn(".png", guide_text)
        self.assertTrue(licence.startswith(b"MIT License\r\n"))

    def test_notices_name_the_statically_linked_libraries_with_their_licences(self):
        for architecture in BUILDS:
            with self.subTest(architecture), zipfile.ZipFile(self.zip_path(architecture)) as z:
                notices = z.read("THIRD-PARTY-NOTICES.txt").decode("utf-8-sig")
                notices = notices.replace("\r\n", "\n")
                self.assertIn(f"(Windows, {architecture})", notices)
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

    def test_packaged_program_has_no_rpath(self):
        with tempfile.TemporaryDirectory() as folder:
            package = os.path.join(DIST, f"datachanger_{VERSION}-1_amd64.deb")
            subprocess.run(["dpkg-deb", "-x", package, folder], check=True)
            dynamic = subprocess.run(["readelf", "-d", os.path.join(folder, "usr/bin/datachanger")],
                                     check=True, capture_output=True, text=True).stdout
        self.assertIn("(NEEDED)", dynamic)
        self.assertNotRegex(dynamic, r"\((RPATH|RUNPATH)\)")


if __name__ == "__main__":
    DIST, VERSION = sys.argv[1], sys.argv[2]
    BUILDS = {"x86": sys.argv[3], "x64": sys.argv[4]}
    del sys.argv[1:5]
    unittest.main(verbosity=2)
