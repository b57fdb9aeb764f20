"""Nothing lost when the power goes, on ext4, XFS and btrfs themselves. Load and Convert/Save run
on a real file system on a loop device whose backing file is served by block_recorder.py, which
logs, in order, every block write and every cache flush the file system sends, and the marks
of when the pass started and when it returned. From the log, every disk a cut could leave
(block_states.py) is built as an image; the kernel mounts it, so that the file system's own
recovery (ext4's journal, XFS's log, btrfs's tree log) runs, and then each must hold:

  - new.txt and ridings_data.vtq are each what they were before the pass (or absent, if they
    were) or exactly the complete new bytes;
  - backup/ is unchanged;
  - nothing else is there but the program's own temporary files and the file system's own;
  - once the pass has returned (its end mark), the new bytes are there under their names;
  - the next pass succeeds on it and writes the new bytes;
  - unmounted, the file system's checker finds it consistent.

The passes are the real program's scripted run (--app), or the driver's; then each fault
planted in the driver's system calls must fail some state on some file system:

    python3 test_real_file_systems.py --driver build/tests/durability/power_cut_driver \
        --app build/app/datachanger --demo demo

Runs as root (loop devices, mounts) in mount and process namespaces of its own, which it makes
(unshare): when it ends, or is killed, its mounts go with the first and its file system daemon
with the second, and its loop devices clear themselves (loop_devices.py). Needs /dev/fuse,
/dev/loop-control, fusermount3, Debian's python3-pyfuse3 under /usr/bin/python3, e2fsprogs,
xfsprogs and btrfs-progs.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import block_states  # noqa: E402
import loop_devices  # noqa: E402
import namespaces  # noqa: E402
from power_cut_checks import (DRIVEN, PASSES, POWER_CUT_FAULTS, Passes,  # noqa: E402
                              attributes_problem, make_data_folders, pass_arguments,
                              read_attributes, read_tree, tree_problem)

OPTIONS = argparse.Namespace(passes=None, demo=None)
SYSTEM_PYTHON = "/usr/bin/python3"  # where Debian's pyfuse3 is
MiB = 1 << 20


class FileSystem:
    """How to make, mount and check one kind of file system on an image."""

    def __init__(self, name, size, make, mount_options, check, own=()):
        self.name, self.size, self.make = name, size, make
        self.mount_options, self.check, self.own = mount_options, check, own

    def mount(self, device, folder):
        return subprocess.run(["mount", "-t", self.name, "-o", self.mount_options, device,
                               folder], capture_output=True, timeout=60)

    def unmount(self, folder):
        subprocess.run(["umount", folder], check=True, capture_output=True, timeout=60)
        if self.name == "btrfs":
            # Every image has the file system id of the first: the kernel must forget the
            # device it saw it on.
            subprocess.run(["btrfs", "device", "scan", "--forget"], capture_output=True,
                           timeout=60)


# Each at about the least its mkfs takes. Discards are off: the recorder cannot punch holes.
FILE_SYSTEMS = [
    FileSystem("ext4", 64 * MiB, ["mkfs.ext4", "-q", "-F", "-E", "nodiscard"], "nodiscard",
               ["e2fsck", "-fn"], own=("lost+found",)),
    FileSystem("xfs", 320 * MiB, ["mkfs.xfs", "-q", "-f", "-K"], "nouuid,nodiscard",
               ["xfs_repair", "-n", "-f"]),
    FileSystem("btrfs", 128 * MiB, ["mkfs.btrfs", "-q", "-f", "-K"], "nodiscard",
               ["btrfs", "check", "--readonly"]),
]
# How many of a recording's states are checked, at most (the disk as of every flush always).
CAP = 64
# Where each planted fault is expected to show. Without the file flush, ext4 and XFS still hold
# here: the program starts each block's writing at once, so the data is on its way when the
# folder's flush commits the rename; btrfs shows the target empty. The folder not flushed shows
# everywhere: the rename is still in the journal when the pass returns. The target written over
# in place shows on ext4 and XFS, which write a file's blocks where they are, half new and half
# old at a cut; btrfs writes new blocks and keeps the old file until its tree is committed.
EXPECTED = {"no-file-flush": {"btrfs"}, "no-folder-flush": {"ext4", "xfs", "btrfs"},
            "in-place": {"ext4", "xfs"}}


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, timeout=120, **options)


class Mounted:
    """A file system on the image or device `disk`, mounted at `folder` for the block."""

    def __init__(self, file_system, disk, folder, direct_io=False):
        self.file_system, self.disk, self.folder = file_system, disk, folder
        self.direct_io = direct_io

    def __enter__(self):
        with loop_devices.attached(self.disk, self.direct_io) as self.device:
            mounted = self.file_system.mount(self.device, self.folder)
        # The mount holds the device from here: it clears itself at the unmount.
        if mounted.returncode != 0:
            loop_devices.wait_detached(self.device)
            raise MountFailed(mounted.stderr.decode(errors="replace").strip())
        return self

    def __exit__(self, *exception):
        self.file_system.unmount(self.folder)
        loop_devices.wait_detached(self.device)


class MountFailed(Exception):
    pass


class Recording:
    """A pass run once on the file system on the recorder's disk, from the image `base`.

    The recorder serves in a mount namespace of its own (a copy of the test's, whose mounts are
    private already), reached through /proc/PID/root: were its mount in the test's namespace,
    and the recorder the last of the test's processes to end when the test is killed, its own
    exit would unmount the file system on the loop device, whose last flush only the recorder
    could answer."""

    def __init__(self, test, file_system, base, scratch, pass_name, plant):
        disk = os.path.join(scratch, "disk")
        block_states.copy_sparse(base, disk)
        served = os.path.join(scratch, "served")
        mounted = os.path.join(scratch, "mounted")
        os.mkdir(served)
        os.mkdir(mounted)
        self.log = os.path.join(scratch, "log")
        recorder = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "unchanged", SYSTEM_PYTHON,
             os.path.join(HERE, "block_recorder.py"), disk, served, self.log],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            if recorder.stdout.readline() != b"mounted\n":
                recorder.wait(timeout=30)
                test.fail("the block recorder did not mount: " +
                          recorder.stderr.read().decode(errors="replace"))
            reached = f"/proc/{recorder.pid}/root{served}"
            with Mounted(file_system, os.path.join(reached, "disk"), mounted, direct_io=True):
                with open(os.path.join(reached, "marks"), "wb", buffering=0) as marks:
                    marks.write(b"start")
                    ran = OPTIONS.passes.run(pass_name, mounted, *plant)
                    marks.write(b"end")
            test.assertEqual(ran.returncode, 0, ran.stderr.decode(errors="replace"))
            recorder.terminate()
            test.assertEqual(recorder.wait(timeout=60), 0,
                             recorder.stderr.read().decode(errors="replace"))
        finally:
            if recorder.poll() is None:
                recorder.kill()
                recorder.wait()
            recorder.stdout.close()
            recorder.stderr.close()
        os.remove(disk)


class RealFileSystemTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="datachanger-real-power-cut-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch)
        cls.demo, cls.large = make_data_folders(cls.scratch, OPTIONS.demo)

    def base_image(self, file_system, scratch, data, pass_name, earlier):
        """The image of a new file system holding the data as the pass finds it; returns it,
        the files before the pass and after it (as a plain folder has them)."""
        base = os.path.join(scratch, "base")
        with open(base, "wb") as f:
            f.truncate(file_system.size)
        run(file_system.make + [base])
        folder = os.path.join(scratch, "mounted")
        os.mkdir(folder)
        with Mounted(file_system, base, folder):
            self.assertIsNone(OPTIONS.passes.prepare(data, folder, pass_name, earlier))
            before = read_tree(folder, file_system.own), read_attributes(folder, file_system.own)
        os.rmdir(folder)
        run(["fallocate", "--dig-holes", base])  # what mkfs zeroed need not be copied
        plain = os.path.join(scratch, "plain")
        os.mkdir(plain)
        self.assertIsNone(OPTIONS.passes.prepare(data, plain, pass_name, earlier))
        ran = OPTIONS.passes.run(pass_name, plain)
        self.assertEqual(ran.returncode, 0, ran.stderr.decode(errors="replace"))
        after = read_tree(plain), read_attributes(plain)
        shutil.rmtree(plain)
        return base, before, after

    def sweep(self, file_system, data, pass_name, earlier=True, plant=()):
        """Records the pass on the file system and checks the states a cut can leave; returns
        what went wrong, state by state (only the first with a planted fault), and prints what
        it recorded and checked."""
        scratch = tempfile.mkdtemp(dir=self.scratch)
        started = time.monotonic()
        base, before, after = self.base_image(file_system, scratch, data, pass_name, earlier)
        recorded = Recording(self, file_system, base, scratch, pass_name, plant)
        log = block_states.Log(recorded.log)
        end = log.mark("end")[1]
        chosen, possible = block_states.states(log, CAP)
        images = block_states.Images(log, base, os.path.join(scratch, "image"))
        folder = os.path.join(scratch, "state")
        os.mkdir(folder)
        problems = []
        for state in chosen:
            problem = self.check_state(file_system, images.build(state), folder, before, after,
                                       pass_name, after_end=end <= state.flushed)
            if problem:
                problems.append(f"{file_system.name}, {state}: {problem}")
                if plant:
                    break
        shutil.rmtree(scratch)
        print(f"\n{file_system.name}: {PASSES[pass_name].title}, {os.path.basename(data)} data"
              f"{', replacing its files' if earlier else ''}"
              f"{', planted ' + plant[1] if plant else ''}: {len(log.writes)} writes, "
              f"{len(log.flushes)} flushes ({end} before the pass returned), "
              f"{len(chosen)} of {possible} states checked (at most {CAP}), "
              f"{len(problems)} failed, {time.monotonic() - started:.1f} s", file=sys.stderr)
        return problems

    def check_state(self, file_system, image, folder, before, after, pass_name, after_end):
        """What is wrong with the disk a cut left, recovered by the kernel, or None."""
        targets = PASSES[pass_name].targets
        try:
            with Mounted(file_system, image, folder):
                tree = read_tree(folder, file_system.own)
                problem = (tree_problem(tree, before[0], after[0], targets) or attributes_problem(
                    tree, read_attributes(folder, file_system.own), before, after, targets))
                if not problem and after_end and any(tree.get(t) != after[0][t] for t in targets):
                    problem = "the pass had returned, but what it wrote is not durable"
                if not problem:
                    problem = OPTIONS.passes.next_pass_problem(pass_name, folder, after[0])
        except MountFailed as failure:
            return f"the kernel does not mount it: {failure}"
        checked = subprocess.run(file_system.check + [image], capture_output=True, timeout=120)
        if checked.returncode != 0:
            return (f"{file_system.check[0]} finds it inconsistent: "
                    f"{checked.stdout.decode(errors='replace')[-2000:]}")
        return problem

    def test_load_and_convert_save_lose_nothing_at_any_cut(self):
        for file_system in FILE_SYSTEMS:
            for data, pass_name, earlier in [(self.demo, "load", False), (self.demo, "load", True),
                                             (self.demo, "save", False), (self.demo, "save", True),
                                             (self.large, "load", True),
                                             (self.large, "save", True)]:
                with self.subTest(file_system=file_system.name, pass_name=pass_name,
                                  data=os.path.basename(data), earlier=earlier):
                    problems = self.sweep(file_system, data, pass_name, earlier)
                    self.assertEqual(problems[:5], [], f"{len(problems)} states failed")

    def test_every_planted_fault_fails_where_expected(self):
        for fault in POWER_CUT_FAULTS:
            for pass_name in DRIVEN:
                shown = {}
                for file_system in FILE_SYSTEMS:
                    problems = self.sweep(file_system, self.demo, pass_name,
                                          plant=("--plant", fault))
                    if problems:
                        shown[file_system.name] = problems[0]
                        print(f"  first: {problems[0]}", file=sys.stderr)
                print(f"{fault}, {PASSES[pass_name].title}: shown on "
                      f"{', '.join(sorted(shown)) or 'no file system'}", file=sys.stderr)
                with self.subTest(fault=fault, pass_name=pass_name):
                    self.assertTrue(shown, f"{fault}: every state of {PASSES[pass_name].title} "
                                    "passed on every file system")
                    self.assertLessEqual(EXPECTED[fault], set(shown),
                                         f"{fault} did not show where expected")


def missing():
    checks = [("root", os.geteuid() == 0), ("/dev/fuse", os.path.exists("/dev/fuse")),
              ("/dev/loop-control", os.path.exists("/dev/loop-control")),
              ("python3-pyfuse3", subprocess.run([SYSTEM_PYTHON, "-c", "import pyfuse3"],
                                                 capture_output=True).returncode == 0)]
    checks += [(tool, shutil.which(tool)) for tool in (
        "fusermount3", "unshare", "mount", "fallocate", "mkfs.ext4", "e2fsck", "mkfs.xfs",
        "xfs_repair", "mkfs.btrfs", "btrfs")]
    return [what for what, present in checks if not present]


def main():
    args, rest = pass_arguments(app_required=True)
    absent = missing()
    if absent:
        print(f"missing: {', '.join(absent)} (scripts/install-dependencies tests)",
              file=sys.stderr)
        return 1
    namespaces.enter()
    OPTIONS.passes, OPTIONS.demo = Passes(args.driver, args.app), args.demo
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
