"""What the power-cut tests ask of every state a cut can leave, whether the state was built from
a recording of a file system's requests (test_power_cut.py) or recovered by a real file system
from its block writes (test_real_file_systems.py), and the passes they run."""
import os
import re
import shutil
import subprocess

# The wanted shares the power-cut tests, their driver and the benchmarks ask for, one
# "FIELD=SHARE" a line.
SHARES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench",
                           "wanted_shares")
with open(SHARES_FILE) as shares_file:
    SHARES = shares_file.read().split()
SHARE_WORDS = [word for share in SHARES for word in ("--share", share)]
TARGETS = {"load": "new.txt", "save": "ridings_data.vtq"}
DATA_FILES = ("new.txt", "ridings_data.vtq")
# The program's temporary files, beside their targets: ".new.txt.PROCESS-COUNTER-ATTEMPT.tmp".
TEMPORARY = re.compile(r"^\.(new\.txt|ridings_data\.vtq)\.\d+-\d+-\d+\.tmp$")
PASS_NAMES = {"load": "Load", "save": "Convert/Save"}
EARLIER = b"An earlier version of this file, not yet replaced.\r\n" * 40


class Passes:
    """The passes: the real program's scripted run ("shares" is Load and Calculate, "rescale"
    Load, Calculate and Convert/Save) where it is given; the driver, which can plant a fault in
    the system calls, where a fault is planted or no program is."""

    def __init__(self, driver, app):
        self.driver, self.app = driver, app

    def run(self, pass_name, folder, *plant):
        if self.app and not plant:
            words = ["shares"] if pass_name == "load" else ["rescale", *SHARE_WORDS]
            return subprocess.run([self.app, *words, folder], capture_output=True, timeout=120)
        return subprocess.run([self.driver, pass_name, folder,
                               *(SHARES if pass_name == "save" else []), *plant],
                              capture_output=True, timeout=120)

    def prepare(self, data, folder, pass_name, earlier):
        """Copies the data folder `data` into `folder` as the pass finds it: loaded first for
        Convert/Save, and with an earlier version of the pass's target when `earlier` is set.
        Returns None, or what went wrong."""
        shutil.copytree(data, folder, dirs_exist_ok=True)
        if pass_name == "save":
            ran = self.run("load", folder)
            if ran.returncode != 0:
                return ran.stderr.decode(errors="replace")
        if earlier:
            with open(os.path.join(folder, TARGETS[pass_name]), "wb") as f:
                f.write(EARLIER)
        return None

    def next_pass_problem(self, pass_name, folder, after):
        """Runs the pass again on a state a cut left: what is wrong, or None when it succeeds
        and writes the new bytes."""
        ran = self.run(pass_name, folder)
        if ran.returncode != 0:
            return (f"{PASS_NAMES[pass_name]} again fails on this state: "
                    f"{ran.stderr.decode(errors='replace').strip()}")
        with open(os.path.join(folder, TARGETS[pass_name]), "rb") as f:
            if f.read() != after[TARGETS[pass_name]]:
                return f"{PASS_NAMES[pass_name]} again writes other bytes to {TARGETS[pass_name]}"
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


def tree_problem(tree, before, after):
    """What is wrong with the files a cut left, or None: each data file is what it was before
    the pass (or absent, if it was) or exactly the new bytes; backup/ is unchanged; nothing else
    is there but the program's temporary files."""
    for name in DATA_FILES:
        if tree.get(name) not in (before.get(name), after.get(name)):
            return (f"{name} is neither what it was before the pass nor the new bytes "
                    f"({len(tree[name]) if tree.get(name) is not None else 'a folder'} "
                    f"bytes)" if name in tree else f"{name} is gone")
    if {p: d for p, d in tree.items() if p.startswith("backup")} != \
            {p: d for p, d in before.items() if p.startswith("backup")}:
        return "backup/ has changed"
    others = [p for p in tree if p not in DATA_FILES and not p.startswith("backup")
              and not TEMPORARY.match(p)]
    if others:
        return f"files that are not the program's: {others}"
    return None
