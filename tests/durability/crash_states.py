"""Every state a power cut could leave a file system in, built from a recording of
recording_fs.py, as ALICE (OSDI 2014) builds them: for each k, the state after a cut that
follows the k-th request.

What a cut keeps:
  - a file's bytes as of its last flush (fsync); of its writes since then (and its changes of
    size), a prefix of their bytes: none, about half (a torn write) or all;
  - a folder's names as of its last flush (fsyncdir); of its changes since then (a create, a
    rename, an unlink), any prefix of them, each change whole, as a journal keeps them.

A state is a tree: {relative path: bytes, or None for a folder}.
"""
import itertools
import os

WRITES_KEPT = ("none", "half", "all")


class Cut:
    """One state a cut can leave, and how it came about, for the message of a failed check."""

    def __init__(self, after, of, request, kept_names, writes, tree):
        self.after, self.of, self.request = after, of, request
        self.kept_names, self.writes, self.tree = kept_names, writes, tree

    def __str__(self):
        where = f"cut after request {self.after} of {self.of}"
        if self.request:
            where += f" ({self.request})"
        for folder, (kept, pending) in sorted(self.kept_names.items()):
            where += f", {kept} of the {pending} unflushed name changes in {folder or '.'} kept"
        return where + f", unflushed writes kept: {self.writes}"


def renamed(names, changes):
    """A folder's names after some of its changes."""
    names = dict(names)
    for change in changes:
        if change[0] == "link":
            names[change[1]] = change[2]
        elif change[0] == "rename":
            names[change[2]] = names.pop(change[1])
        else:
            del names[change[1]]
    return names


def written(data, changes, budget=None):
    """A file's bytes after its changes in order, until `budget` of their written bytes have
    been kept (all of them with None): the last write kept may be torn."""
    data = bytearray(data)
    for change in changes:
        if budget is not None and budget <= 0:
            break
        if change[0] == "size":
            del data[change[1]:]
            data.extend(bytes(change[1] - len(data)))
            continue
        _, offset, part = change
        if budget is not None:
            part = part[:budget]
            budget -= len(part)
        if offset > len(data):
            data.extend(bytes(offset - len(data)))
        data[offset:offset + len(part)] = part
    return bytes(data)


class Disk:
    """The durable state and what has not been flushed yet, request by request."""

    def __init__(self, initial):
        self.folders = {inode: dict(entry[1]) for inode, entry in initial.items()
                        if entry[0] == "dir"}
        self.names = {inode: dict(names) for inode, names in self.folders.items()}
        self.name_changes = {inode: [] for inode in self.folders}
        self.files = {inode: entry[1] for inode, entry in initial.items() if entry[0] == "file"}
        self.file_changes = {inode: [] for inode in self.files}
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
        return f"{kind} of {self.paths[request[1]] or '.'}"

    def apply(self, request):
        kind = request[0]
        if kind in ("create", "mkdir"):
            _, parent, name, inode = request
            if kind == "create":
                self.files[inode], self.file_changes[inode] = b"", []
            else:
                self.folders[inode], self.names[inode], self.name_changes[inode] = {}, {}, []
            self.link(parent, ("link", name, inode))
            self.paths[inode] = os.path.join(self.paths[parent], os.fsdecode(name))
        elif kind == "write":
            self.file_changes[request[1]].append(("write", request[2], request[3]))
        elif kind == "setattr":
            if "size" in request[2]:  # the mode and the owner change no byte
                self.file_changes[request[1]].append(("size", request[2]["size"]))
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
            self.files[inode] = written(self.files[inode], self.file_changes[inode])
            self.file_changes[inode] = []
        elif kind == "fsyncdir":
            inode = request[1]
            self.folders[inode] = renamed(self.folders[inode], self.name_changes[inode])
            self.name_changes[inode] = []
        else:
            raise ValueError(f"a request the model does not know: {kind}")

    def link(self, folder, change):
        self.names[folder] = renamed(self.names[folder], [change])
        self.name_changes[folder].append(change)

    def crashes(self):
        """Every (kept names, writes kept, tree) a cut now can leave."""
        pending = [folder for folder, changes in sorted(self.name_changes.items()) if changes]
        for kept in itertools.product(*(range(len(self.name_changes[f]) + 1) for f in pending)):
            folders = dict(self.folders)
            for folder, count in zip(pending, kept):
                folders[folder] = renamed(self.folders[folder], self.name_changes[folder][:count])
            kept_names = {self.paths[f]: (count, len(self.name_changes[f]))
                          for f, count in zip(pending, kept)}
            for writes in WRITES_KEPT:
                yield kept_names, writes, self.tree(folders, writes)

    def tree(self, folders, writes):
        """The tree of these folders' names, with the files' unflushed writes kept as `writes`
        says."""
        tree = {}

        def walk(folder, path):
            for name, inode in sorted(folders[folder].items()):
                inner = os.path.join(path, os.fsdecode(name))
                if inode in folders:
                    tree[inner] = None
                    walk(inode, inner)
                    continue
                changes = self.file_changes[inode]
                total = sum(len(c[2]) for c in changes if c[0] == "write")
                budget = {"none": 0, "half": total // 2, "all": None}[writes]
                tree[inner] = written(self.files[inode], changes, budget)
        walk(1, "")
        return tree

    def current(self):
        """The tree as the running program saw it: every request in effect."""
        return self.tree(self.names, "all")


def cuts(recording):
    """Every state a cut after each request of the recording can leave, the state before the
    first request and after the last among them."""
    disk = Disk(recording["initial"])
    requests = recording["requests"]
    for after in range(len(requests) + 1):
        if after > 0:
            described = disk.describe(requests[after - 1])
            disk.apply(requests[after - 1])
        else:
            described = None
        for kept_names, writes, tree in disk.crashes():
            yield Cut(after, len(requests), described, kept_names, writes, tree)


def final_tree(recording):
    """The tree once every request has taken effect, as the program left it."""
    disk = Disk(recording["initial"])
    for request in recording["requests"]:
        disk.apply(request)
    return disk.current()
