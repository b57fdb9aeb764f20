"""Checks the shipped Windows program: one 32-bit PE32 executable for the GUI subsystem that
imports only Windows system libraries and carries its icon, version and manifest.

    python3 check_executable.py build-windows/app/datachanger.exe
"""
import struct
import sys
import unittest

# Libraries that every Windows from 7 on has; nothing else may be needed beside the file.
SYSTEM_LIBRARIES = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msvcrt.dll",
                    "advapi32.dll", "shell32.dll", "ole32.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
PATH = None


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
        self.directories = [struct.unpack_from("<II", data, optional + 96 + 8 * i)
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
        rva, _ = self.directories[2]
        base = self.offset(rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, directory + 16 + 8 * i)

        def leaves(entry):
            if entry & 0x80000000:
                for _, child in entries(base + (entry & 0x7FFFFFFF)):
                    yield from leaves(child)
            else:
                data_rva, size = struct.unpack_from("<II", self.data, base + entry)
                yield self.data[self.offset(data_rva):self.offset(data_rva) + size]

        return {kind: list(leaves(entry)) for kind, entry in entries(base)}


class ShippedExecutable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(PATH, "rb") as f:
            cls.pe = PortableExecutable(f.read())

    def test_is_a_32_bit_gui_program(self):
        self.assertEqual(self.pe.machine, 0x14C)  # i386
        self.assertEqual(self.pe.magic, 0x10B)  # PE32
        self.assertEqual(self.pe.subsystem, 2)  # the Windows GUI: no console window

    def test_needs_only_system_libraries(self):
        libraries = {name.lower() for name in self.pe.imported_libraries()}
        self.assertLessEqual(libraries, SYSTEM_LIBRARIES)
        self.assertIn("comctl32.dll", libraries)

    def test_carries_icon_version_and_manifest(self):
        resources = self.pe.resources()
        for kind in (RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST):
            self.assertIn(kind, resources)
        version = resources[RT_VERSION][0].decode("utf-16-le", "replace")
        self.assertIn("Data Changer", version)
        manifest = resources[RT_MANIFEST][0].decode("utf-8")
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', manifest)
        self.assertIn(">true</dpiAware>", manifest)
        self.assertIn("35138b9a-5d96-4fbd-8e2d-a2440225f93a", manifest)  # Windows 7


if __name__ == "__main__":
    PATH = sys.argv.pop(1)
    unittest.main(verbosity=2)
