"""Checks a Windows program of the release: one executable (PE32 for x86, PE32+ for x64) for
the GUI subsystem, datachanger.exe, or for the console, datachanger.com, that imports only
Windows system libraries and carries its icon, its own file name and the project's version in
its version resource and manifest, and its licence; datachanger.exe also carries what Windows
shows of it outside its window, in English and in each language of the catalogue.

    python3 check_executable.py build-windows/app/datachanger.exe x86 1.1.0
"""
import os
import re
import struct
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copy of the modules below in the checkout
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "packaging"))
import windows_shell_texts  # noqa: E402

# Libraries that every Windows from 7 on has; nothing else may be needed beside the file.
SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
                    "advapi32.dll", "shell32.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll"}
RT_ICON, RT_STRING, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 6, 14, 16, 24
# The subsystem of each program: the Windows GUI (no console window), or a console.
SUBSYSTEMS = {".exe": 2, ".com": 3}
# The machine and the optional header's magic of each architecture.
ARCHITECTURES = {"x86": (0x14C, 0x10B), "x64": (0x8664, 0x20B)}
PATH = ARCHITECTURE = VERSION = None


class PortableExecutable:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from(
            "<HHIIIHH", data, header + 4)
        optional = header + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (112 if self.magic == 0x20B else 96)  # PE32+ or PE32
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(16)]
        table = optional + optional_size
        self.sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8)
                         for i in range(sections)]  # virtual size, address, raw size, raw offset

    def offset(self, rva):
        for size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imported_libraries(self):
        rva, _ = self.directories[1]
        names, at = [], self.offset(rva)
        while True:
            name = struct.unpack_from("<IIIII", self.data, at)[3]
            if name == 0:
                return names
            names.append(self.string(name))
            at += 20

    def resources(self):
        """{type id: [the data of each resource of that type]}"""
        return {kind: [data for _, _, data in found] for kind, found in self.resource_tree().items()}

    def resource_tree(self):
        """{type id: [(name or id, language id, data) of each resource of that type]}"""
        rva, _ = self.directories[2]
        if rva == 0:
            return {}  # a program without resources
        base = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                key, entry = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
                yield key, base + (entry & 0x7FFFFFFF)

        def data(leaf):
            data_rva, size = struct.unpack_from("<II", self.data, leaf)
            return self.data[self.offset(data_rva):self.offset(data_rva) + size]

        return {kind: [(name, language, data(leaf)) for name, names in entries(by_kind)
                       for language, leaf in entries(names)]
                for kind, by_kind in entries(base)}

    def strings(self):
        """{language id: {string id: text}}: the string tables, each a block of 16 strings
        (block N holds ids 16 * (N - 1) to 16 * N - 1), each string its length in UTF-16 units
        and its text."""
        found = {}
        for block, language, data in self.resource_tree().get(RT_STRING, []):
            at = 0
            for number in range(16 * (block - 1), 16 * block):
                length = struct.unpack_from("<H", data, at)[0]
                text = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                at += 2 + 2 * length
                if text:
                    found.setdefault(language, {})[number] = text
        return found


class ShippedExecutable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PATH, "rb") as f:
            cls.pe = PortableExecutable(f.read())

    def test_is_a_program_of_its_subsystem_and_architecture(self):
        self.assertEqual((self.pe.machine, self.pe.magic), ARCHITECTURES[ARCHITECTURE])
        self.assertEqual(self.pe.subsystem, SUBSYSTEMS[os.path.splitext(PATH)[1]])

    def test_needs_only_system_libraries(self):
        libraries = {name.lower() for name in self.pe.imported_libraries()}
        self.assertLessEqual(libraries, SYSTEM_LIBRARIES)
        if PATH.endswith(".exe"):
            self.assertIn("comctl32.dll", libraries)

    def test_carries_icon_version_and_manifest(self):
        resources = self.pe.resources()
        for kind in (RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST):
            self.assertIn(kind, resources)
        version = resources[RT_VERSION][0].decode("utf-16-le", "replace")
        self.assertIn("Data Changer", version)
        manifest = resources[RT_MANIFEST][0].decode("utf-8")
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', manifest)
        # Laid out per monitor (version 2 where Windows has it), and for the system's resolution
        # before Windows 10.
        self.assertIn(">true/pm</dpiAware>", manifest)
        self.assertIn(">PerMonitorV2, PerMonitor</dpiAwareness>", manifest)
        self.assertIn(">true</longPathAware>", manifest)
        self.assertIn("35138b9a-5d96-4fbd-8e2d-a2440225f93a", manifest)  # Windows 7

    def test_icon_holds_each_size_windows_shows(self):
        # 16 to 48 px: small and large icons at 100% to 200%; 256 px: Explorer's big views.
        group = self.pe.resources()[RT_GROUP_ICON][0]
        _, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual(kind, 1)
        listed = sorted(group[6 + 14 * i] or 256 for i in range(count))
        self.assertEqual(listed, [16, 24, 32, 48, 256])
        drawn = []
        for image in self.pe.resources()[RT_ICON]:
            self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n")
            width, height = struct.unpack(">II", image[16:24])
            self.assertEqual(width, height)
            drawn.append(width)
        self.assertEqual(sorted(drawn), listed)

    def test_version_resource_and_manifest_carry_the_projects_version(self):
        resources = self.pe.resources()
        version = resources[RT_VERSION][0]
        fixed = version.index(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", version, fixed + 8)
        numbers = [int(n) for n in VERSION.split(".")] + [0]
        expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
        self.assertEqual((file_ms, file_ls), expected)
        self.assertEqual((product_ms, product_ls), expected)
        strings = version.decode("utf-16-le", "replace")
        for key in ("FileVersion", "ProductVersion"):  # key, padding to 32 bits, value
            self.assertRegex(strings, key + "\0+" + re.escape(VERSION) + "\0")
        self.assertIn("MIT License", strings)
        self.assertRegex(strings, "OriginalFilename\0+" + re.escape(os.path.basename(PATH)) + "\0")
        manifest = resources[RT_MANIFEST][0].decode("utf-8")
        self.assertIn(f'name="DataChanger" version="{VERSION}.0"', manifest)

    def test_says_what_windows_shows_of_it_in_each_language(self):
        # The Start-menu shortcut's description and the file type's name: English for en-US and
        # any language the catalogue lacks, and each catalogue's language, sublanguage neutral.
        if not PATH.endswith(".exe"):
            self.assertNotIn(RT_STRING, self.pe.resources())
            return
        expected = {0x0409: windows_shell_texts.TEXTS}
        # Each language's table by its primary language id, its sublanguage neutral (0x000C).
        expected.update(windows_shell_texts.translations(os.path.join(ROOT, "po")))
        self.assertEqual(self.pe.strings(), expected)
        self.assertEqual(expected[0x000C][windows_shell_texts.FILE_TYPE_NAME_ID],
                         "Fichier de donn\u00e9es Data Changer")

    def test_has_no_time_stamp(self):
        header = struct.unpack_from("<I", self.pe.data, 0x3C)[0]
        self.assertEqual(struct.unpack_from("<I", self.pe.data, header + 8)[0], 0)


if __name__ == "__main__":
    PATH, ARCHITECTURE, VERSION = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
