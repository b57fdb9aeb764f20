"""A power-cut test killed while its file system daemon serves a mount leaves nothing behind: no
daemon, no mount, no loop device. Each test is started as CTest starts it, killed with SIGKILL
(as CTest's timeout does) once its daemon runs and, for the real file systems, its loop device is
attached, and then the machine is searched:

    python3 test_killed_power_cut.py --driver build/tests/durability/power_cut_driver \
        --app build/app/datachanger --demo demo
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # no compiled copy of the module below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from power_cut_checks import pass_arguments  # noqa: E402

OPTIONS = argparse.Namespace(words=None)


def processes():
    """{process id: (parent id, command line)} of every process of the machine."""
    found = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{name}/cmdline", "rb") as f:
                command = f.read().split(b"\0")
        except (FileNotFoundError, ProcessLookupError, IndexError):
            continue
        found[int(name)] = (parent, command)
    return found


def descendants(ancestor):
    """The process ids and command lines of the processes that `ancestor` started, at any depth."""
    table = processes()
    found = {}
    for pid in table:
        at = pid
        while at in table and at > 1:
            at = table[at][0]
            if at == ancestor:
                found[pid] = table[pid][1]
                break
    return found


def attached_loop_devices():
    """The loop devices attached to a file now. The test's file may lie in a mount namespace
    that this process does not see, under whatever path: the test's devices are those attached
    while it runs."""
    return {name for name in os.listdir("/sys/block")
            if os.path.exists(f"/sys/block/{name}/loop/backing_file")}


def mountinfo(pid):
    """The lines of a process's mountinfo: the mounts of its mount namespace."""
    try:
        with open(f"/proc/{pid}/mountinfo") as f:
            return f.readlines()
    except (FileNotFoundError, ProcessLookupError):
        return []


class KilledPowerCutTest(unittest.TestCase):
    def kill_while(self, script, daemon, serves):
        """Starts the test `script` and kills it once its process sees a mount `serves` names
        (from the lines of its mountinfo and the loop devices attached meanwhile) while its
        `daemon` runs; then nothing may be left."""
        # The test's files, left by the kill, all in a folder of this test's own.
        scratch = tempfile.mkdtemp(prefix="datachanger-killed-")
        self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
        others = attached_loop_devices()
        test = subprocess.Popen([sys.executable, os.path.join(HERE, script), *OPTIONS.words],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=dict(os.environ, TMPDIR=scratch))
        self.addCleanup(lambda: test.poll() is None and test.kill())
        deadline = time.monotonic() + 120
        serving, seen = [], []
        while time.monotonic() < deadline and test.poll() is None and not (serving and seen):
            running = descendants(test.pid)
            serving = [pid for pid, command in running.items()
                       if any(part.endswith(daemon.encode()) for part in command)]
            # The test itself, inside its namespaces: the process that runs its script, not
            # unshare.
            inside = [pid for pid, command in running.items()
                      if command[0] == sys.executable.encode() and
                      command[1].endswith(script.encode())]
            seen = [line.split()[4] for pid in inside for line in mountinfo(pid)
                    if serves(line, attached_loop_devices() - others)]
            time.sleep(0.005)
        self.assertTrue(serving and seen, f"{script} never mounted what {daemon} serves")
        os.kill(test.pid, signal.SIGKILL)
        test.wait()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            left = ([f"process {pid}" for pid in serving if os.path.exists(f"/proc/{pid}")] +
                    [f"loop device {name}" for name in attached_loop_devices() - others] +
                    [f"mount {line.split()[4]}" for line in mountinfo("self")
                     if serves(line, attached_loop_devices() - others)])
            if not left:
                break
            time.sleep(0.1)
        self.assertEqual(left, [], f"left by a killed {script}")
        print(f"\n{script} killed while {daemon} served {seen[0]}: nothing left",
              file=sys.stderr)

    def test_the_requests_test_leaves_nothing(self):
        self.kill_while("test_power_cut.py", "recording_fs.py",
                        lambda line, devices: " datachanger-recording " in line)

    def test_the_real_file_systems_test_leaves_nothing(self):
        # The file system on the loop device over the recorder's file, mounted: the recorder's
        # own mount is in a namespace of its own.
        self.kill_while("test_real_file_systems.py", "block_recorder.py",
                        lambda line, devices: any(f" /dev/{name} " in line for name in devices))


def main():
    args, rest = pass_arguments(app_required=True)
    OPTIONS.words = ["--driver", args.driver, "--app", args.app, "--demo", args.demo]
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
