"""End-to-end tests: the real program in a real X server, worked as an operator would.

    python3 test_desktop.py --app build/app/datachanger --artifacts build/e2e
"""
import argparse
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from scenarios import Scenarios  # noqa: E402

OPTIONS = argparse.Namespace(app=None, artifacts=None)


class DesktopTest(Scenarios, unittest.TestCase):
    TITLE = "datachanger"  # the boxes' caption: the executable's name
    DECIMAL = "."

    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.make_folder()
        self.artifacts = OPTIONS.artifacts

    def start(self):
        program = desktop.Program(OPTIONS.app, self.folder, self.x)
        self.addCleanup(program.close)
        return program


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--artifacts", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app, OPTIONS.artifacts = os.path.abspath(args.app), os.path.abspath(args.artifacts)
    if not desktop.have_tools():
        print("Xvfb, xdotool, xclip or ImageMagick is missing", file=sys.stderr)
        return 1
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
