"""Runs the three passes of a build (through its emulator, for a 32-bit or a Windows build) on
generated district data and checks new.txt, the shares and ridings_data.vtq byte for byte against
the independent reading of the format in oracle.py. Every build that passes writes the same bytes
as every other.

    python3 test_passes_against_oracle.py --driver build/bench/bench_passes \
        [--small-blocks-driver build/bench/bench_passes_small_blocks] \
        [--emulator qemu-i386 [ARGUMENT...]]

The small-blocks driver is the same core reading and writing in blocks of 4099 bytes: on the
same files it meets a thousand times more block edges.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import oracle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import generate_ridings  # noqa: E402

OPTIONS = argparse.Namespace(drivers={}, emulator=[])
# The reference model's shares and ridings_data.vtq for each working copy, made once for all
# drivers.
EXPECTED = {}

# New shares chosen so that most ratios are long binary fractions and many products lie near
# a half: the cases where extended precision and rounding decide the last digit.
WANTED_SHARES = ["3333", "2917", "1429", "777", "613", "97", "31", "1", "0", "5", "77", "1999", "7"]


def mixed_line_ends(lines, rng):
    """The lines joined as a file edited by many hands: most end in CR LF, some in a CR alone,
    and some carry an LF alone inside them, which is no line end."""
    out = []
    for line in lines:
        if "\u2014" in line and rng.random() < 0.3:  # in a district's name
            line = line.replace("\u2014", "\n", 1)
        out.append(line.encode("cp1252") + (b"\r" if rng.random() < 0.25 else b"\r\n"))
    return b"".join(out)


def district_file(megabytes, seed):
    """A source of about `megabytes` MB: districts with comments and empty lines between them,
    blocks of every party, some with a marker line, and mixed line ends."""
    rng = random.Random(seed)
    lines, size, number = ["/// Generated district data", ""], 0, 0
    while size < megabytes * 1e6:
        district = generate_ridings.district_lines(rng, number)
        size += sum(len(line) + 2 for line in district)
        lines += district
        number += 1
    return mixed_line_ends(lines, rng)


class PassesAgainstOracle(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="datachanger-oracle-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        os.makedirs(os.path.join(self.folder, "backup"))

    def run_pass(self, driver, *args):
        return subprocess.run([*OPTIONS.emulator, driver, args[0], ".", *args[1:]],
                              cwd=self.folder, check=True, stdout=subprocess.PIPE, timeout=600,
                              text=True).stdout

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)

    def check_calculate_and_convert(self, driver, working_copy):
        """Calculate's shares and Convert/Save's file from the working copy in new.txt."""
        if working_copy not in EXPECTED:
            current = oracle.shares(working_copy)
            ratios = [oracle.ratio(c, int(w)) for c, w in zip(current, WANTED_SHARES)]
            EXPECTED[working_copy] = [str(s) for s in current], oracle.rescale(working_copy, ratios)
        shares, rescaled = EXPECTED[working_copy]
        self.assertEqual(self.run_pass(driver, "shares").split(), shares)
        self.run_pass(driver, "save", *WANTED_SHARES)
        self.assertTrue(self.read("ridings_data.vtq") == rescaled,
                        "ridings_data.vtq differs from the reference model's")

    def test_generated_districts_with_every_share_changed(self):
        for seed in (11, 12):
            with self.subTest(seed=seed):
                subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate_ridings.py"),
                                os.path.join(self.folder, "backup", "ridings_data.vtq"),
                                "--districts", "4000", "--seed", str(seed)], check=True)
                self.run_pass(OPTIONS.drivers["real blocks"], "load")
                working_copy = oracle.compact(self.read("backup/ridings_data.vtq"))
                self.assertEqual(self.read("new.txt"), working_copy)
                self.check_calculate_and_convert(OPTIONS.drivers["real blocks"], working_copy)

    def test_megabytes_of_mixed_line_ends_across_block_edges(self):
        """A source of several MiB, so that Load and Convert/Save cross block edges in party
        blocks and Calculate sums two halves with every party in each; Load's working copy, then
        one whose lines end as the source's do, as a working copy edited by hand may."""
        source = district_file(3.5, 21)
        self.write("backup/ridings_data.vtq", source)
        working_copy = oracle.compact(source)
        self.assertGreater(len(working_copy), 2 * 2 ** 20)
        edited = b"".join(line + end for line, end in zip(oracle.lines_of(source),
                                                          line_ends(source))
                          if line and not line.startswith((b"///", b"// ")))
        self.assertIn(b"\n", edited.replace(b"\r\n", b""))
        self.assertIn(b"\r", edited.replace(b"\r\n", b""))
        for name, driver in OPTIONS.drivers.items():
            with self.subTest(name):
                self.run_pass(driver, "load")
                self.assertTrue(self.read("new.txt") == working_copy,
                                "new.txt differs from the reference model's")
                self.check_calculate_and_convert(driver, working_copy)
                self.write("new.txt", edited)
                self.check_calculate_and_convert(driver, edited)


def line_ends(data):
    """The line end of each line of the data, in order (the last line's may be none)."""
    ends, i = [], 0
    while True:
        cr = data.find(b"\r", i)
        if cr < 0:
            return ends + [b""]
        end = b"\r\n" if data[cr + 1:cr + 2] == b"\n" else b"\r"
        ends.append(end)
        i = cr + len(end)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--small-blocks-driver")
    parser.add_argument("--emulator", nargs="*", default=[])
    args, rest = parser.parse_known_args()
    OPTIONS.drivers = {"real blocks": os.path.abspath(args.driver)}
    if args.small_blocks_driver:
        OPTIONS.drivers["small blocks"] = os.path.abspath(args.small_blocks_driver)
    OPTIONS.emulator = args.emulator
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
