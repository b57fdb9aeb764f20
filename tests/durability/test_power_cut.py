"""Nothing lost when the power goes. Load and Convert/Save run on a data folder on a file system
that records every request the kernel hands it (recording_fs.py); from the recording, every
state that a power cut after any request could leave is built in a plain folder
(crash_states.py), and each must hold:

  - new.txt and ridings_data.vtq are each what they were before the pass (or absent, if they
    were) or exactly the complete new bytes;
  - backup/ is unchanged;
  - nothing else is there but the program's own temporary files;
  - the next pass (Load again, or Convert/Save again) succeeds on it and writes the new bytes;
  - once the pass has said it is done, after its last request, the new bytes are there under
    their names, whatever was not flushed.

The passes are the real program's (its scripted run, with --app), or the driver's. Then each of
three faults planted in the system calls (power_cut_driver --plant) must make some state fail:

    python3 test_power_cut.py --driver build/tests/durability/power_cut_driver \
        [--app build/app/datachanger] --demo demo

Runs in mount and process namespaces of its own (namespaces.py), so that its file system daemon
and mounts end with it. Needs /dev/fuse, fusermount3, unshare and Debian's python3-pyfuse3 under
/usr/bin/python3.
"""
import argparse
import hashlib
import os
import pickle
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import crash_states  # noqa: E402
import namespaces  # noqa: E402
from power_cut_checks import (DRIVEN, PASSES, POWER_CUT_FAULTS, Passes,  # noqa: E402
                               attributes_problem, make_data_folders, pass_arguments,
                               read_attributes, read_tree, tree_problem)

OPTIONS = argparse.Namespace(demo=None, passes=None)
SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's pyfuse3 is


def write_tree(tree, folder):
    os.makedirs(folder)
    for path, data in sorted(tree.items()):
        if data is None:
            os.makedirs(os.path.join(folder, path))
        else:
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)


def tree_key(tree, attributes):
    return tuple(sorted((path, None if data is None else hashlib.sha256(data).digest(),
                         attributes.get(path)) for path, data in tree.items()))


def run_pass(pass_name, folder, *plant):
    return OPTIONS.passes.run(pass_name, folder, *plant)


class RecordedPass:
    """A pass run once on the recording file system, starting from the folder `before`."""

    def __init__(self, test, pass_name, before, plant):
        scratch = tempfile.mkdtemp(prefix="datachanger-power-cut-")
        test.addCleanup(shutil.rmtree, scratch)
        mountpoint = os.path.join(scratch, "mounted")
        os.mkdir(mountpoint)
        recording = os.path.join(scratch, "recording")
        file_system = subprocess.Popen(
            [SYSTEM_PYTHON, os.path.join(HERE, "recording_fs.py"), before, mountpoint, recording],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)

        def stop():
            # A mount left by a failed test goes at once, even in use; so does the file system.
            subprocess.run(["fusermount3", "-u", "-z", mountpoint], capture_output=True)
            if file_system.poll() is None:
                file_system.kill()
            file_system.wait()
            file_system.stdout.close()
            file_system.stderr.close()
        test.addCleanup(stop)
        if file_system.stdout.readline() != b"mounted\n":
            file_system.wait(timeout=30)
            test.fail("the recording file system did not mount: " +
                      file_system.stderr.read().decode(errors="replace"))
        ran = run_pass(pass_name, mountpoint, *plant)
        test.assertEqual(ran.returncode, 0, ran.stderr.decode(errors="replace"))
        subprocess.run(["fusermount3", "-u", mountpoint], check=True, timeout=30)
        test.assertEqual(file_system.wait(timeout=30), 0,
                         file_system.stderr.read().decode(errors="replace"))
        with open(recording, "rb") as f:
            self.recording = pickle.load(f)


class PowerCutTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="datachanger-power-cut-data-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch)
        cls.demo, cls.large = make_data_folders(cls.scratch, OPTIONS.demo)

    def folder_before(self, data, pass_name, earlier):
        """A copy of `data` as the pass finds it: loaded first for Convert/Save, and with an
        earlier version of the pass's target when `earlier` is set."""
        folder = tempfile.mkdtemp(prefix="datachanger-before-", dir=self.scratch)
        problem = OPTIONS.passes.prepare(data, folder, pass_name, earlier)
        self.assertIsNone(problem)
        return folder

    def sweep(self, data, pass_name, earlier=True, plant=()):
        """Runs the pass on the recording file system and checks every state a cut can leave;
        returns what went wrong, cut by cut, and prints how many states it built and checked."""
        kind = PASSES[pass_name]
        before_folder = self.folder_before(data, pass_name, earlier)
        before = read_tree(before_folder), read_attributes(before_folder)
        # The new bytes, as the pass writes them on a plain file system.
        plain = tempfile.mkdtemp(prefix="datachanger-plain-", dir=self.scratch)
        os.rmdir(plain)
        shutil.copytree(before_folder, plain)
        ran = run_pass(pass_name, plain, *plant)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode(errors="replace"))
        after = read_tree(plain), read_attributes(plain)

        recording = RecordedPass(self, pass_name, before_folder, plant).recording
        self.assertEqual(crash_states.final_state(recording), after,
                         "the recording file system ended with other files than a plain one")
        # Nothing but the files the pass writes is changed, at any time.
        untouched = [path for path in before[0] if path not in kind.targets and
                     not any(target.startswith(path + os.sep) for target in kind.targets)]
        problems = crash_states.requests_naming(recording, untouched)

        built, checked = 0, {}
        for cut in crash_states.cuts(recording):
            built += 1
            key = tree_key(cut.tree, cut.attributes)
            if key not in checked:
                checked[key] = self.check_state(cut, before, after, pass_name)
            if checked[key]:
                problems.append(f"{cut}: {checked[key]}")
            elif cut.after == cut.of and any(cut.tree.get(t) != after[0][t]
                                             for t in kind.targets):
                problems.append(f"{cut}: the pass said it was done, but what it wrote is not "
                                "durable")
        print(f"\n{kind.title}, {os.path.basename(data)} data"
              f"{', replacing its files' if earlier else ''}"
              f"{', planted ' + plant[1] if plant else ''}: "
              f"{len(recording['requests'])} requests, {built} states built, {len(checked)} "
              f"different ones checked, {len(problems)} failed", file=sys.stderr)
        return problems

    def check_state(self, cut, before, after, pass_name):
        """What is wrong with one state a cut left, or None."""
        targets = PASSES[pass_name].targets
        problem = (tree_problem(cut.tree, before[0], after[0], targets) or
                   attributes_problem(cut.tree, cut.attributes, before, after, targets))
        if problem:
            return problem
        state = tempfile.mkdtemp(prefix="datachanger-cut-", dir=self.scratch)
        try:
            os.rmdir(state)
            write_tree(cut.tree, state)
            return OPTIONS.passes.next_pass_problem(pass_name, state, after[0])
        finally:
            shutil.rmtree(state)

    def assert_no_problem(self, problems):
        self.assertEqual(problems[:5], [], f"{len(problems)} states failed")

    def test_load_loses_nothing_at_any_cut(self):
        self.assert_no_problem(self.sweep(self.demo, "load", earlier=False))
        self.assert_no_problem(self.sweep(self.demo, "load"))
        self.assert_no_problem(self.sweep(self.large, "load"))

    def test_convert_save_loses_nothing_at_any_cut(self):
        self.assert_no_problem(self.sweep(self.demo, "save", earlier=False))
        self.assert_no_problem(self.sweep(self.demo, "save"))
        self.assert_no_problem(self.sweep(self.large, "save"))

    def test_a_rescaled_file_elsewhere_and_a_series_lose_nothing_at_any_cut(self):
        self.assert_no_problem(self.sweep(self.demo, "output"))
        self.assert_no_problem(self.sweep(self.demo, "scenarios", earlier=False))
        self.assert_no_problem(self.sweep(self.demo, "scenarios"))

    def test_every_planted_fault_is_found_at_a_cut(self):
        for fault in POWER_CUT_FAULTS:
            for pass_name in DRIVEN:
                with self.subTest(fault=fault, pass_name=pass_name):
                    problems = self.sweep(self.demo, pass_name, plant=("--plant", fault))
                    self.assertTrue(problems, f"{fault}: every state of "
                                    f"{PASSES[pass_name].title} passed")
                    self.assertRegex(problems[0], r"^cut after request \d+ of \d+")
                    print(f"  first: {problems[0]}", file=sys.stderr)

    def test_the_source_opened_for_writing_is_found(self):
        # Load reads the source (Convert/Save reads new.txt).
        problems = self.sweep(self.demo, "load", plant=("--plant", "source-opened-for-writing"))
        self.assertRegex(problems[0] if problems else "",
                         r"^request \d+: open for writing of backup/ridings_data\.vtq$")
        print(f"  first: {problems[0]}", file=sys.stderr)

def main():
    args, rest = pass_arguments(app_required=False)
    OPTIONS.passes, OPTIONS.demo = Passes(args.driver, args.app), args.demo
    missing = [what for what, present in [
        ("/dev/fuse", os.path.exists("/dev/fuse")),
        ("fusermount3", shutil.which("fusermount3")),
        ("python3-pyfuse3", subprocess.run([SYSTEM_PYTHON, "-c", "import pyfuse3"],
                                           capture_output=True).returncode == 0)] if not present]
    if missing:
        print(f"missing: {', '.join(missing)} (scripts/install-dependencies tests)",
              file=sys.stderr)
        return 1
    namespaces.enter()
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
