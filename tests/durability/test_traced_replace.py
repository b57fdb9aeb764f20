"""Durability as the kernel sees it: Load and Convert/Save run under strace, and their real
system calls must make the new file durable before it takes the old one's place, and its name
after:

  1. every write to the temporary file ends before it is flushed (fsync or fdatasync);
  2. that flush ends before the rename that gives the temporary file the target's name;
  3. the folder is flushed after the rename, so that the new name survives a power cut;
  4. the temporary file is held (an exclusive flock on a duplicate of its descriptor) before
     its first write, and let go only after the folder's flush, so that no other pass takes it
     for one left behind meanwhile; one left behind by an earlier run, which no one holds, is
     locked and removed.

    python3 test_traced_replace.py --driver build/bench/bench_passes --demo demo
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

OPTIONS = argparse.Namespace(driver=None, demo=None)
TRACED = ("write,writev,pwrite64,pwritev,pwritev2,fsync,fdatasync,rename,renameat,renameat2,"
          "flock,fcntl,close,unlink,unlinkat")
# "1234 name(args) = result", or the two halves of a call another thread interrupted:
# "1234 name(args <unfinished ...>" and "1234 <... name resumed>args) = result".
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*?)(?: <unfinished \.\.\.>|\) += (-?\d+).*)$")
RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (\w+) resumed>.*\) += (-?\d+)")
FILE_ARGUMENT = re.compile(r"^(\d+)<(.*?)>")  # a descriptor with its path (strace -y)


class Call:
    """A system call: its name, arguments and result, and the lines of the trace where it began
    and where it ended (the same line unless another thread's call came between)."""

    def __init__(self, name, arguments, began):
        self.name, self.arguments, self.began = name, arguments, began
        self.ended = self.result = None

    def file(self):
        """The path of the descriptor the call was given, if its first argument is one."""
        match = FILE_ARGUMENT.match(self.arguments)
        return match.group(2) if match else None

    def descriptor(self):
        """The descriptor the call was given, if its first argument is one."""
        match = FILE_ARGUMENT.match(self.arguments)
        return match.group(1) if match else None

    def paths(self):
        """The quoted paths among the arguments (of a rename)."""
        quoted = re.findall(r'"((?:[^"\\]|\\.)*)"', self.arguments)
        return [bytes(path, "ascii").decode("unicode_escape") for path in quoted]


def read_trace(path):
    calls, waiting = [], {}
    with open(path, encoding="ascii", errors="replace") as trace:
        for number, line in enumerate(trace):
            if match := RESUMED.match(line):
                call = waiting.pop((match.group(1), match.group(2)))
                call.ended, call.result = number, int(match.group(3))
            elif match := CALL.match(line):
                call = Call(match.group(2), match.group(3), number)
                calls.append(call)
                if match.group(4) is None:
                    waiting[(match.group(1), call.name)] = call
                else:
                    call.ended, call.result = number, int(match.group(4))
    return calls


class TracedReplace(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.mkdtemp(prefix="datachanger-trace-")
        self.addCleanup(shutil.rmtree, scratch)
        self.folder = os.path.realpath(os.path.join(scratch, "district"))  # as strace -y names it
        shutil.copytree(OPTIONS.demo, self.folder)
        self.trace = os.path.join(scratch, "trace")

    def traced(self, *arguments):
        # LeakSanitizer cannot work in a traced program (the sanitizer build's); leaks are for
        # the untraced runs of the other tests to find.
        options = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        subprocess.run(["strace", "-f", "-y", "-qq", "-s", "0", "-e", "trace=" + TRACED,
                        "-o", self.trace, OPTIONS.driver, *arguments, self.folder],
                       check=True, stdout=subprocess.DEVNULL, timeout=300,
                       env=dict(os.environ, ASAN_OPTIONS=options))
        return read_trace(self.trace)

    def assert_replaced_durably(self, calls, name):
        target = os.path.join(self.folder, name)
        renames = [c for c in calls if c.name.startswith("rename") and c.paths()[-1:] == [target]]
        self.assertEqual(len(renames), 1, f"one rename onto {name}")
        rename = renames[0]
        self.assertEqual(rename.result, 0)
        temporary = rename.paths()[0]
        self.assertEqual(os.path.dirname(temporary), self.folder)

        writes = [c for c in calls
                  if c.name.startswith(("write", "pwrite")) and c.file() == temporary]
        self.assertTrue(writes, f"no write to the temporary file of {name}")
        self.assertTrue(all(w.result is not None and w.result > 0 for w in writes))
        flushes = [c for c in calls if c.name in ("fsync", "fdatasync") and c.file() == temporary]
        self.assertTrue(any(max(w.ended for w in writes) < f.began and f.ended < rename.began
                            and f.result == 0 for f in flushes),
                        f"{name}: the temporary file is not flushed after its last write and "
                        "before the rename")
        folder_flushes = [c for c in calls if c.name == "fsync" and c.file() == self.folder
                          and c.result == 0 and c.began > rename.ended]
        self.assertTrue(folder_flushes, f"{name}: the folder is not flushed after the rename")

        holds = [c for c in calls if c.name == "flock" and c.file() == temporary
                 and "LOCK_EX" in c.arguments and c.result == 0]
        self.assertTrue(holds and holds[0].ended < min(w.began for w in writes),
                        f"{name}: the temporary file is not held before its first write")
        held = holds[0].descriptor()
        releases = [c for c in calls if c.name == "close" and c.descriptor() == held
                    and c.began > holds[0].ended]
        self.assertTrue(releases and releases[0].began > folder_flushes[0].ended,
                        f"{name}: the temporary file's hold is let go before the folder's flush")

    def test_load_makes_new_txt_durable_and_removes_what_a_cut_left(self):
        left = os.path.join(self.folder, ".new.txt.4242-0-0.tmp")
        with open(left, "wb") as f:
            f.write(b"left by a run that was cut short")
        calls = self.traced("load")
        self.assert_replaced_durably(calls, "new.txt")
        locked = [c for c in calls if c.name == "flock" and c.file() == left and c.result == 0]
        removed = [c for c in calls if c.name.startswith("unlink") and left in c.paths()
                   and c.result == 0]
        self.assertTrue(locked and removed and locked[0].ended < removed[0].began,
                        "the file a cut left is not locked and removed")
        self.assertFalse(os.path.exists(left))

    def test_convert_save_makes_the_data_file_durable(self):
        subprocess.run([OPTIONS.driver, "load", self.folder], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        self.assert_replaced_durably(self.traced("save"), "ridings_data.vtq")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--demo", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.driver, OPTIONS.demo = os.path.abspath(args.driver), os.path.abspath(args.demo)
    if not shutil.which("strace"):
        print("strace is missing (scripts/install-dependencies tests)", file=sys.stderr)
        return 1
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
