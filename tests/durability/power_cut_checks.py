"""What the power-cut tests ask of every state a cut can leave, whether the state was built from
a recording of a file system's requests (test_power_cut.py) or recovered by a real file system
from its block writes (test_real_file_systems.py), and the passes they run."""
import argparse
import os
import re
import shutil
import subprocess
import sys

# The wanted shares the power-cut tests, their driver and the benchmarks ask for, one
# "FIELD=SHARE" a line.
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SHARES_FILE = os.path.join(ROOT, "bench", "wanted_shares")
with open(SHARES_FILE) as shares_file:
    SHARES = shares_file.read().split()
SHARE_WORDS = [word for share in SHARES for word in ("--share", share)]
EARLIER = b"An earlier version of this file, not yet replaced.\r\n" * 40
# The series of two scenarios, into the folder other/: the first with every share, the second
# with the last only.
FIELDS = [share.split("=")[0] for share in SHARES]
VALUES = [share.split("=")[1] for share in SHARES]
SERIES = (f"output,{','.join(FIELDS)}\nother/first.vtq,{','.join(VALUES)}\n"
          f"other/second.vtq,{',' * (len(VALUES) - 1)}{VALUES[-1]}\n").encode()


def pass_arguments(app_required):
    """The power-cut tests' words: the driver, the program (the scripted run), the demo data;
    and the rest, for unittest."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--app", required=app_required)
    parser.add_argument("--demo", required=True)
    args, rest = parser.parse_known_args()
    for name in ("driver", "app", "demo"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    return args, rest


def make_data_folders(scratch, demo):
    """Copies of the demo data and a data folder whose source fills several of the writer
    thread's 1 MiB blocks, the last one in part, in `scratch`: their paths."""
    demo_copy = os.path.join(scratch, "demo")
    shutil.copytree(demo, demo_copy)
    large = os.path.join(scratch, "large")
    os.makedirs(os.path.join(large, "backup"))
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "generate_ridings.py"),
                    os.path.join(large, "backup", "ridings_data.vtq"), "--megabytes", "2.5"],
                   check=True)
    return demo_copy, large


class PassKind:
    """One way of running the passes: its name, the files it writes (relative to the data
    folder), and the scripted run's words for a data folder."""

    def __init__(self, title, targets, words):
        self.title, self.targets, self.words = title, targets, words


PASSES = {
    "load": PassKind("Load", ["new.txt"], lambda folder: ["shares", folder]),
    "save": PassKind("Convert/Save", ["new.txt", "ridings_data.vtq"],
                     lambda folder: ["rescale", folder, *SHARE_WORDS]),
    "output": PassKind("Convert/Save into another folder", ["new.txt", "other/rescaled.vtq"],
                       lambda folder: ["rescale", folder, *SHARE_WORDS, "--output",
                                       os.path.join(folder, "other", "rescaled.vtq")]),
    "scenarios": PassKind("a series of two scenarios",
                          ["new.txt", "other/first.vtq", "other/second.vtq"],
                          lambda folder: ["rescale", folder, "--scenarios",
                                          os.path.join(folder, "series.csv")]),
}
DRIVEN = ("load", "save")  # what the driver runs, with or without a planted fault
# The driver's planted faults that can lose a file at a power cut.
POWER_CUT_FAULTS = ("no-file-flush", "no-folder-flush", "in-place")


def temporary_of(path, targets):
    """Whether `path` is named as the program names a temporary file beside one of `targets`:
    ".new.txt.PROCESS-COUNTER-ATTEMPT.tmp"."""
    folder, name = os.path.split(path)
    return any(os.path.dirname(target) == folder and re.fullmatch(
        r"\." + re.escape(os.path.basename(target)) + r"\.\d+-\d+-\d+\.tmp", name)
        for target in targets)


class Passes:
    """The passes: the real program's scripted run ("shares" is Load and Calculate, "rescale"
    Load, Calculate and Convert/Save), in the data folder, where it is given; the driver, which
    can plant a fault in the system calls, where a fault is planted or no program is."""

    def __init__(self, driver, app):
        self.driver, self.app = driver, app

    def run(self, pass_name, folder, *plant):
        if self.app and not plant:
            command = [self.app, *PASSES[pass_name].words(folder)]
        else:
            command = [self.driver, pass_name, folder, *(SHARES if pass_name == "save" else []),
                       *plant]
        return subprocess.run(command, capture_output=True, timeout=120, cwd=folder)

    def prepare(self, data, folder, pass_name, earlier):
        """Copies the data folder `data` into `folder` as the pass finds it: loaded first for
        the passes that write a rescaled file, with the folder other/ and the series they write
        into, and with an earlier version of each file the pass writes but new.txt when
        `earlier` is set (of new.txt for Load). Returns None, or what went wrong."""
        shutil.copytree(data, folder, dirs_exist_ok=True)
        if pass_name != "load":
            os.makedirs(os.path.join(folder, "other"))
            with open(os.path.join(folder, "series.csv"), "wb") as f:
                f.write(SERIES)
            ran = self.run("load", folder)
            if ran.returncode != 0:
                return ran.stderr.decode(errors="replace")
        if earlier:
            # new.txt only for Load: the other passes have just loaded it.
            targets = PASSES[pass_name].targets
            for target in targets if pass_name == "load" else targets[1:]:
                with open(os.path.join(folder, target), "wb") as f:
                    f.write(EARLIER)
        return None

    def next_pass_problem(self, pass_name, folder, after):
        """Runs the pass again on a state a cut left: what is wrong, or None when it succeeds,
        writes the new bytes and removes the temporary files the cut left."""
        title = PASSES[pass_name].title
        ran = self.run(pass_name, folder)
        if ran.returncode != 0:
            return f"{title} again fails on this state: {ran.stderr.decode(errors='replace')}"
        targets = PASSES[pass_name].targets
        for target in targets:
            with open(os.path.join(folder, target), "rb") as f:
                if f.read() != after[target]:
                    return f"{title} again writes other bytes to {target}"
        left = [path for path in read_tree(folder) if temporary_of(path, targets)]
        if left:
            return f"{title} again leaves the temporary files a cut left: {left}"
        return None


def read_tree(folder, ignored=()):
    """{relative path: bytes, or None for a folder}; the top-level names in `ignored` (a file
    system's own, such as ext4's lost+found) left out."""
    tree = {}
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        if relative == ".":
            folders[:] = [name for name in folders if name not in ignored]
        for name in folders:
            tree[os.path.normpath(os.path.join(relative, name))] = None
        for name in files:
            with open(os.path.join(parent, name), "rb") as f:
                tree[os.path.normpath(os.path.join(relative, name))] = f.read()
    return tree


def read_attributes(folder, ignored=()):
    """{relative path: (mode, uid, gid)} of everything in the folder but the top-level names in
    `ignored`."""
    attributes = {}
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        if relative == ".":
            folders[:] = [name for name in folders if name not in ignored]
        for name in folders + files:
            status = os.lstat(os.path.join(parent, name))
            attributes[os.path.normpath(os.path.join(relative, name))] = (
                status.st_mode & 0o7777, status.st_uid, status.st_gid)
    return attributes


def attributes_problem(tree, attributes, before, after, targets):
    """What is wrong with the modes and owners a cut left, or None: each file the pass writes
    has the mode and owner that go with its bytes, before the pass or after it; everything else
    that was there keeps its own. `before` and `after` are (tree, attributes)."""
    for name in targets:
        if name in tree:
            pairs = [(state[0].get(name), state[1].get(name)) for state in (before, after)]
            if (tree[name], attributes.get(name)) not in pairs:
                return (f"{name} has the mode and owner {attributes.get(name)}, where its bytes "
                        f"go with {[pair[1] for pair in pairs if pair[0] == tree[name]]}")
    for path, kept in before[1].items():
        if path not in targets and attributes.get(path) != kept:
            return f"{path} has the mode and owner {attributes.get(path)}, not {kept}"
    return None


def tree_problem(tree, before, after, targets):
    """What is wrong with the files a cut left, or None: each file the pass writes is what it
    was before the pass (or absent, if it was) or exactly the new bytes; everything else that
    was there is as it was; nothing is added but the program's temporary files."""
    for name in targets:
        if tree.get(name) not in (before.get(name), after.get(name)):
            return (f"{name} is neither what it was before the pass nor the new bytes "
                    f"({len(tree[name]) if tree.get(name) is not None else 'a folder'} "
                    f"bytes)" if name in tree else f"{name} is gone")
    for path, kept in before.items():
        if path not in targets and (path not in tree or tree[path] != kept):
            return f"{path} has changed" if path in tree else f"{path} is gone"
    others = [p for p in tree if p not in before and p not in targets
              and not temporary_of(p, targets)]
    if others:
        return f"files that are not the program's: {others}"
    return None
