"""Runs Load and Convert/Save of a build (through its emulator, for a 32-bit or a Windows build)
on generated district data with every party's share changed, and checks new.txt and
ridings_data.vtq byte for byte against the independent reading of the format in oracle.py.
Every build that passes writes the same bytes as every other.

    python3 test_passes_against_oracle.py --driver build/bench/bench_passes [--emulator qemu-i386]
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import oracle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OPTIONS = argparse.Namespace(driver=None, emulator=[])

# New shares chosen so that most ratios are long binary fractions and many products lie near
# a half: the cases where extended precision and rounding decide the last digit.
NEW_SHARES = ["3333", "2917", "1429", "777", "613", "97", "31", "1", "0", "5", "77", "1999", "7"]


class PassesAgainstOracle(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="datachanger-oracle-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        os.makedirs(os.path.join(self.folder, "backup"))

    def run_pass(self, *args):
        subprocess.run([*OPTIONS.emulator, OPTIONS.driver, args[0], ".", *args[1:]],
                       cwd=self.folder, check=True, stdout=subprocess.DEVNULL, timeout=600)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_generated_districts_with_every_share_changed(self):
        for seed in (11, 12):
            with self.subTest(seed=seed):
                subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate_ridings.py"),
                                os.path.join(self.folder, "backup", "ridings_data.vtq"),
                                "--districts", "4000", "--seed", str(seed)], check=True)
                self.run_pass("load")
                working_copy = oracle.compact(self.read("backup/ridings_data.vtq"))
                self.assertEqual(self.read("new.txt"), working_copy)
                self.run_pass("save", *NEW_SHARES)
                old = oracle.shares(working_copy)
                ratios = [oracle.ratio(o, int(n)) for o, n in zip(old, NEW_SHARES)]
                self.assertEqual(self.read("ridings_data.vtq"),
                                 oracle.rescale(working_copy, ratios))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--emulator", default="")
    args, rest = parser.parse_known_args()
    OPTIONS.driver = os.path.abspath(args.driver)
    OPTIONS.emulator = shlex.split(args.emulator)
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
