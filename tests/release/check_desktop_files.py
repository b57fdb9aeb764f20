"""Checks what the installed Debian package gives the desktop: the desktop entry and the AppStream
metadata pass their validators, their texts and the MIME type's are in French too, every icon is the size its folder says, and the entry, the
metadata, the icons and the MIME type all use the one application id.

    python3 check_desktop_files.py      # with the package installed
"""
import os
import re
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

PACKAGE = "datachanger"


def installed_files():
    listed = subprocess.run(["dpkg-query", "-L", PACKAGE], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    return [path for path in listed if not path.endswith("/.")]


def only(paths, pattern):
    matching = [path for path in paths if re.fullmatch(pattern, path)]
    if len(matching) != 1:
        raise AssertionError(f"{len(matching)} installed files match {pattern}: {matching}")
    return matching[0]


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise AssertionError(path + " is not a PNG image")
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    return dict(line.split("=", 1) for line in lines if "=" in line and not line.startswith("#"))


class DesktopFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = installed_files()
        cls.entry_path = only(cls.files, r"/usr/share/applications/[^/]+\.desktop")
        cls.id = cls.entry_path.rsplit("/", 1)[1][:-len(".desktop")]
        cls.metainfo_path = only(cls.files, r"/usr/share/metainfo/[^/]+\.metainfo\.xml")

    def validate(self, *command):
        result = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_the_desktop_entry_is_valid(self):
        self.validate("desktop-file-validate", self.entry_path)

    def test_the_metainfo_is_valid(self):
        command = ["appstreamcli", "validate", "--strict", "--no-net", self.metainfo_path]
        version = subprocess.run(["appstreamcli", "--version"], check=True, capture_output=True,
                                 text=True).stdout.split()[-1]
        if int(version.split(".")[0]) < 1:
            # <developer> is AppStream 1.0's (Debian 13); Debian 12's validator (0.16) only
            # notes it as a tag it does not know, which Debian 13's would report if it were one.
            command.insert(2, "--override=unknown-tag=pedantic")
        self.validate(*command)

    def test_every_file_is_named_by_the_application_id(self):
        entry = desktop_entry(self.entry_path)
        self.assertEqual(entry["Icon"], self.id)
        metainfo = ElementTree.parse(self.metainfo_path).getroot()
        self.assertEqual(metainfo.findtext("id"), self.id)
        self.assertEqual(self.metainfo_path, f"/usr/share/metainfo/{self.id}.metainfo.xml")
        self.assertEqual(metainfo.findtext("launchable"), self.id + ".desktop")
        mime_package = only(self.files, r"/usr/share/mime/packages/[^/]+\.xml")
        self.assertEqual(mime_package, f"/usr/share/mime/packages/{self.id}.xml")
        mime_type = ElementTree.parse(mime_package).getroot()[0].get("type")
        self.assertEqual(entry["MimeType"], mime_type + ";")
        self.assertEqual(metainfo.findtext("provides/mediatype"), mime_type)
        self.assertEqual(metainfo.findtext("provides/binary"), entry["TryExec"])
        self.assertIn(f"/usr/bin/{entry['TryExec']}", self.files)
        icons = [path for path in self.files
                 if path.startswith("/usr/share/icons/") and os.path.isfile(path)]
        self.assertTrue(icons)
        for path in icons:
            self.assertRegex(path, rf"/{re.escape(self.id)}\.(png|svg)$")

    def test_the_desktop_speaks_french_too(self):
        # Merged from po/fr.po by msgfmt, beside the English texts.
        entry = desktop_entry(self.entry_path)
        self.assertEqual(entry["Comment[fr]"],
                         "Remettre \u00e0 l'\u00e9chelle les votes des partis d'un fichier de "
                         "circonscriptions")
        self.assertIn("Name[fr]", entry)
        self.assertIn("circonscription;", entry["Keywords[fr]"])
        self.assertEqual(entry["Comment"], "Rescale the party vote counts of a district data file")
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        metainfo = ElementTree.parse(self.metainfo_path).getroot()
        self.assertEqual([element.get(lang) for element in metainfo.findall("summary")],
                         [None, "fr"])
        french = [p.text for p in metainfo.findall("description/p") if p.get(lang) == "fr"]
        self.assertEqual(len(french), 2)
        self.assertTrue(french[0].startswith("Data Changer lit un fichier"))
        mime_package = only(self.files, r"/usr/share/mime/packages/[^/]+\.xml")
        comments = {element.get(lang): element.text
                    for element in ElementTree.parse(mime_package).getroot()[0]
                    if element.tag.endswith("comment")}
        self.assertEqual(comments, {None: "Electoral district data",
                                    "fr": "Donn\u00e9es de circonscriptions \u00e9lectorales"})

    def test_each_icon_is_the_size_of_its_folder(self):
        pattern = r"/usr/share/icons/hicolor/(\d+)x(\d+)/apps/[^/]+\.png"
        sizes = []
        for path in self.files:
            match = re.fullmatch(pattern, path)
            if match:
                self.assertEqual(png_size(path), (int(match[1]), int(match[2])), path)
                sizes.append(int(match[1]))
        self.assertEqual(sorted(sizes), [16, 24, 32, 48, 64, 128, 256])
        only(self.files, r"/usr/share/icons/hicolor/scalable/apps/[^/]+\.svg")


if __name__ == "__main__":
    unittest.main(verbosity=2)
