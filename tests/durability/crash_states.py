"""The states a power cut could leave a file system in, built from a recording of recording_fs.py:
for each k, the states after a cut that follows the k-th request.

What a cut keeps, by the model here:
  - a file's bytes, mode and owner as of its last flush (fsync). Of its changes since then
    (writes, changes of size), chosen per file: any subset of them, each whole (every subset
    where they are few, a fixed-seed sample otherwise); all before one write and that write torn
    at a 512-byte boundary; or none of its bytes but its grown size, the new part zeros or other
    bytes (a size written before the data, as ext4's writeback and XFS allow). Its unflushed
    changes of mode or owner, all or none;
  - a folder's names as of its last flush (fsyncdir). Of its changes since then (a create, a
    rename, an unlink), any subset that keeps their dependence: a rename or an unlink only with
    the change that made the name it takes away (every such subset where they are few, a sample
    otherwise).
Every combination of the files' and the folders' choices is built, or a fixed-seed sample of at
most MOST_STATES of them, where the choices "none" and "all" for everything and each choice
with the rest all kept or none kept are always among them.

What it does not model: a folder's changes kept out of order of their dependence, a file's data
in the name of another, bytes changed that no write touched (within the old size), and the
file system's own structures (the real file systems' test looks at those).

A state is a tree {relative path: bytes, or None for a folder} and the files' attributes
{relative path: (mode, uid, gid)}.
"""
import hashlib
import itertools
import os
import random

SECTOR = 512
EXHAUSTIVE_WRITES = 6  # a file's unflushed changes: every subset of at most this many
SAMPLED_WRITES = 12  # subsets sampled where there are more
TORN_WRITES = 6  # writes torn, at most, a file
EXHAUSTIVE_NAMES = 10  # a folder's unflushed changes: every closed subset of at most this many
SAMPLED_NAMES = 16
MOST_STATES = 96  # states built a cut, at most
OTHER_BYTES = bytes(range(0xa0, 0x100))  # what a grown file may hold past its old end


class Choice:
    """What a cut keeps of one file or one folder's unflushed changes."""

    def __init__(self, description, value):
        self.description, self.value = description, value


class Cut:
    """One state a cut can leave, and how it came about, for the message of a failed check."""

    def __init__(self, after, of, request, choices, tree, attributes):
        self.after, self.of, self.request = after, of, request
        self.choices, self.tree, self.attributes = choices, tree, attributes

    def __str__(self):
        where = f"cut after request {self.after} of {self.of}"
        if self.request:
            where += f" ({self.request})"
        kept = [f"{name or '.'}: {choice.description}" for name, choice in self.choices
                if choice.description]
        return where + (", unflushed changes kept: " + "; ".join(kept) if kept else "")


def renamed(names, changes):
    """A folder's names after some of its changes."""
    names = dict(names)
    for change in changes:
        if change[0] == "link":
            names[change[1]] = change[2]
        elif change[0] == "rename":
            if change[1] in names:
                names[change[2]] = names.pop(change[1])
        else:
            names.pop(change[1], None)
    return names


def written(data, changes):
    """A file's bytes after its changes in order."""
    data = bytearray(data)
    for change in changes:
        if change[0] == "size":
            del data[change[1]:]
            data.extend(bytes(change[1] - len(data)))
            continue
        _, offset, part = change
        if offset > len(data):
            data.extend(bytes(offset - len(data)))
        data[offset:offset + len(part)] = part
    return bytes(data)


def torn(change):
    """A write cut at the 512-byte boundary nearest its middle, or None if it crosses none."""
    _, offset, part = change
    first = (offset // SECTOR + 1) * SECTOR
    last = (offset + len(part) - 1) // SECTOR * SECTOR
    if first > last:
        return None
    middle = offset + len(part) // 2
    boundary = min(last, max(first, (middle + SECTOR // 2) // SECTOR * SECTOR))
    return ("write", offset, part[:boundary - offset])


def numbered(indexes):
    return ", ".join(str(i + 1) for i in indexes)


def file_choices(durable, changes, seeded):
    """Every choice of what a cut keeps of a file's unflushed changes, its bytes: none of them
    first, all of them last."""
    count = len(changes)
    if count <= EXHAUSTIVE_WRITES:
        subsets = [tuple(i for i in range(count) if mask >> i & 1)
                   for mask in range(1, (1 << count) - 1)]
    else:
        subsets = sorted({tuple(sorted(seeded.sample(range(count), seeded.randrange(1, count))))
                          for _ in range(SAMPLED_WRITES)})
    choices = [Choice("", durable)]
    for subset in subsets:
        choices.append(Choice(f"changes {numbered(subset)} of {count}",
                              written(durable, [changes[i] for i in subset])))
    writes = [i for i, change in enumerate(changes) if change[0] == "write"]
    if len(writes) > TORN_WRITES:
        writes = sorted(seeded.sample(writes, TORN_WRITES))
    for i in writes:
        part = torn(changes[i])
        if part:
            choices.append(Choice(f"changes 1 to {i + 1} of {count}, the last torn at "
                                  f"{part[1] + len(part[2])}",
                                  written(durable, changes[:i] + [part])))
    grown = len(written(durable, changes))
    if grown > len(durable):
        for name, filler in (("zeros", bytes(SECTOR)), ("other bytes", OTHER_BYTES)):
            tail = (filler * ((grown - len(durable)) // len(filler) + 1))[:grown - len(durable)]
            choices.append(Choice(f"none, but its size grown to {grown} with {name}",
                                  durable + tail))
    everything = Choice("all", written(durable, changes))
    unique = {}
    for choice in choices:
        unique.setdefault(hashlib.sha256(choice.value).digest(), choice)
    unique.pop(hashlib.sha256(everything.value).digest(), None)
    return list(unique.values()) + [everything]


def dependences(changes):
    """For each of a folder's changes, the earlier ones it depends on: a rename or an unlink
    needs the change that made the name it takes away."""
    made = {}
    needs = []
    for index, change in enumerate(changes):
        needed = set()
        if change[0] in ("rename", "unlink") and change[1] in made:
            needed.add(made[change[1]])
            needed |= needs[made[change[1]]]
        needs.append(needed)
        if change[0] == "link":
            made[change[1]] = index
        elif change[0] == "rename":
            made.pop(change[1], None)
            made[change[2]] = index
        else:
            made.pop(change[1], None)
    return needs


def folder_choices(durable, changes, seeded):
    """Every choice of what a cut keeps of a folder's unflushed changes: (description, names)."""
    count = len(changes)
    needs = dependences(changes)

    def closed(subset):
        chosen = set(subset)
        return all(needs[i] <= chosen for i in chosen)
    if count <= EXHAUSTIVE_NAMES:
        subsets = [s for s in (tuple(i for i in range(count) if mask >> i & 1)
                               for mask in range(1 << count)) if closed(s)]
    else:
        subsets = {(), tuple(range(count))}
        subsets |= {tuple(range(n)) for n in range(count)}  # what a journal keeps: prefixes
        for _ in range(SAMPLED_NAMES):
            subset = set(seeded.sample(range(count), seeded.randrange(1, count)))
            for i in list(subset):
                subset |= needs[i]
            subsets.add(tuple(sorted(subset)))
        subsets = sorted(subsets, key=lambda s: (len(s), s))
    choices = []
    for subset in subsets:
        if not subset:
            description = ""
        elif len(subset) == count:
            description = "all"
        else:
            description = f"name changes {numbered(subset)} of {count}"
        choices.append(Choice(description, renamed(durable, [changes[i] for i in subset])))
    return choices


class Disk:
    """The durable state and what has not been flushed yet, request by request."""

    def __init__(self, initial):
        self.folders = {inode: dict(entry[1]) for inode, entry in initial.items()
                        if entry[0] == "dir"}
        self.names = {inode: dict(names) for inode, names in self.folders.items()}
        self.name_changes = {inode: [] for inode in self.folders}
        self.files = {inode: entry[1] for inode, entry in initial.items() if entry[0] == "file"}
        self.file_changes = {inode: [] for inode in self.files}
        self.attributes = {inode: entry[2] for inode, entry in initial.items()}
        self.attribute_changes = {inode: {} for inode in initial}
        self.paths = {1: ""}
        self.name_paths(1)

    def name_paths(self, folder):
        for name, inode in self.names[folder].items():
            self.paths[inode] = os.path.join(self.paths[folder], os.fsdecode(name))
            if inode in self.names:
                self.name_paths(inode)

    def describe(self, request):
        kind = request[0]
        if kind in ("create", "mkdir", "unlink", "rmdir"):
            return f"{kind} {os.path.join(self.paths[request[1]], os.fsdecode(request[2]))}"
        if kind == "rename":
            return (f"rename {os.path.join(self.paths[request[1]], os.fsdecode(request[2]))} to "
                    f"{os.path.join(self.paths[request[3]], os.fsdecode(request[4]))}")
        if kind == "write":
            return f"write of {len(request[3])} bytes at {request[2]} to {self.paths[request[1]]}"
        if kind == "setattr":
            return f"setattr {request[2]} of {self.paths[request[1]]}"
        if kind == "open":
            return f"open for writing of {self.paths[request[1]]}"
        return f"{kind} of {self.paths[request[1]] or '.'}"

    def named(self, request):
        """The inodes a request changes or names: the file or folder it acts on, the folders
        whose names it changes, and what it renames, replaces or removes."""
        kind = request[0]
        if kind in ("create", "mkdir"):
            return {request[1]}
        if kind in ("unlink", "rmdir"):
            return {request[1], self.names[request[1]].get(request[2])}
        if kind == "rename":
            return {request[1], request[3], self.names[request[1]].get(request[2]),
                    self.names[request[3]].get(request[4])}
        return {request[1]}

    def apply(self, request):
        kind = request[0]
        if kind in ("create", "mkdir"):
            _, parent, name, inode, attributes = request
            if kind == "create":
                self.files[inode], self.file_changes[inode] = b"", []
            else:
                self.folders[inode], self.names[inode], self.name_changes[inode] = {}, {}, []
            self.attributes[inode], self.attribute_changes[inode] = attributes, {}
            self.link(parent, ("link", name, inode))
            self.paths[inode] = os.path.join(self.paths[parent], os.fsdecode(name))
        elif kind == "write":
            self.file_changes[request[1]].append(("write", request[2], request[3]))
        elif kind == "setattr":
            _, inode, changed = request
            if "size" in changed:
                self.file_changes[inode].append(("size", changed["size"]))
            self.attribute_changes[inode].update(
                {key: value for key, value in changed.items() if key != "size"})
        elif kind == "rename":
            _, parent, name, new_parent, new_name = request
            inode = self.names[parent][name]
            if parent == new_parent:
                self.link(parent, ("rename", name, new_name))
            else:
                self.link(parent, ("unlink", name))
                self.link(new_parent, ("link", new_name, inode))
            self.paths[inode] = os.path.join(self.paths[new_parent], os.fsdecode(new_name))
        elif kind in ("unlink", "rmdir"):
            self.link(request[1], ("unlink", request[2]))
        elif kind == "fsync":
            inode = request[1]
            if inode in self.files:
                self.files[inode] = written(self.files[inode], self.file_changes[inode])
                self.file_changes[inode] = []
            self.attributes[inode] = changed_attributes(self.attributes[inode],
                                                        self.attribute_changes[inode])
            self.attribute_changes[inode] = {}
        elif kind == "fsyncdir":
            inode = request[1]
            self.folders[inode] = renamed(self.folders[inode], self.name_changes[inode])
            self.name_changes[inode] = []
        elif kind != "open":  # an open for writing changes nothing by itself
            raise ValueError(f"a request the model does not know: {kind}")

    def link(self, folder, change):
        self.names[folder] = renamed(self.names[folder], [change])
        self.name_changes[folder].append(change)

    def crashes(self, seeded):
        """Every (choices, tree, attributes) a cut now can leave, or a sample of them."""
        dimensions = []  # (kind, inode, choices), each list's first choice "none", last "all"
        for folder, changes in sorted(self.name_changes.items()):
            if changes:
                dimensions.append(("folder", folder,
                                   folder_choices(self.folders[folder], changes, seeded)))
        for inode in sorted(self.files):
            if self.file_changes[inode]:
                dimensions.append(("file", inode,
                                   file_choices(self.files[inode], self.file_changes[inode],
                                                seeded)))
        for inode in sorted(self.attribute_changes):
            if self.attribute_changes[inode]:
                changed = changed_attributes(self.attributes[inode],
                                             self.attribute_changes[inode])
                dimensions.append(("attributes", inode, [Choice("", self.attributes[inode]),
                                                         Choice("its mode and owner", changed)]))
        for picked in combinations([len(d[2]) for d in dimensions], seeded):
            chosen = {(kind, inode): choices[i]
                      for (kind, inode, choices), i in zip(dimensions, picked)}
            yield ([(self.paths.get(inode, ""), choice) for (_, inode), choice in chosen.items()],
                   *self.tree(chosen))

    def tree(self, chosen):
        """The tree and the files' attributes these choices leave: each folder's and file's
        durable state where no choice is given."""
        def kept(kind, inode, durable):
            return chosen[(kind, inode)].value if (kind, inode) in chosen else durable
        return self.walked({inode: kept("folder", inode, names)
                            for inode, names in self.folders.items()},
                           lambda inode: kept("file", inode, self.files[inode]),
                           lambda inode: kept("attributes", inode, self.attributes[inode]))

    def current(self):
        """The tree and attributes as the running program saw them: every request in effect."""
        return self.walked(self.names,
                           lambda inode: written(self.files[inode], self.file_changes[inode]),
                           lambda inode: changed_attributes(self.attributes[inode],
                                                            self.attribute_changes[inode]))

    @staticmethod
    def walked(folders, data_of, attributes_of):
        """The tree {path: bytes or None} and attributes {path: (mode, uid, gid)} under the root
        of these folders' names, with each file's bytes and each entry's attributes as given."""
        tree, attributes = {}, {}

        def walk(folder, path):
            for name, inode in sorted(folders[folder].items()):
                inner = os.path.join(path, os.fsdecode(name))
                attributes[inner] = attributes_of(inode)
                if inode in folders:
                    tree[inner] = None
                    walk(inode, inner)
                else:
                    tree[inner] = data_of(inode)
        walk(1, "")
        return tree, attributes


def changed_attributes(attributes, changes):
    mode, uid, gid = attributes
    return (changes.get("mode", mode), changes.get("uid", uid), changes.get("gid", gid))


def combinations(sizes, seeded):
    """Indexes of one choice per dimension: all of them where they are at most MOST_STATES;
    otherwise everything none, everything all, each choice with the rest none and with the rest
    all, and a fixed-seed sample of the rest."""
    total = 1
    for size in sizes:
        total *= size
    if total <= MOST_STATES:
        yield from itertools.product(*(range(size) for size in sizes))
        return
    none, full = tuple(0 for _ in sizes), tuple(size - 1 for size in sizes)
    picked = {none, full}
    for dimension, size in enumerate(sizes):
        for choice in range(size):
            for rest in (none, full):
                picked.add(rest[:dimension] + (choice,) + rest[dimension + 1:])
    while len(picked) < MOST_STATES:
        picked.add(tuple(seeded.randrange(size) for size in sizes))
    yield from sorted(picked)


def cuts(recording):
    """The states a cut after each request of the recording can leave, the state before the
    first request and after the last among them."""
    disk = Disk(recording["initial"])
    requests = recording["requests"]
    seeded = random.Random(1)
    for after in range(len(requests) + 1):
        if after > 0:
            described = disk.describe(requests[after - 1])
            disk.apply(requests[after - 1])
        else:
            described = None
        for choices, tree, attributes in disk.crashes(seeded):
            yield Cut(after, len(requests), described, choices, tree, attributes)


def final_state(recording):
    """The tree and attributes once every request has taken effect, as the program left them."""
    disk = Disk(recording["initial"])
    for request in recording["requests"]:
        disk.apply(request)
    return disk.current()


def requests_naming(recording, paths):
    """The requests that change or name anything at these paths (or under them) of the initial
    tree, described."""
    disk = Disk(recording["initial"])
    watched = {inode for inode, path in disk.paths.items()
               if any(path == p or path.startswith(p + os.sep) for p in paths)}
    found = []
    for number, request in enumerate(recording["requests"], 1):
        if disk.named(request) & watched:
            found.append(f"request {number}: {disk.describe(request)}")
        disk.apply(request)
    return found
