"""A file system in memory that records every request that changes it, for the power-cut test
(test_power_cut.py), which builds from the recording each state a power cut could leave:

    /usr/bin/python3 recording_fs.py SEED MOUNTPOINT RECORDING

It starts with a copy of the folder SEED (taken as durable: it stands for what a disk held
before the pass) and mounts it at MOUNTPOINT. Once mounted it prints "mounted" on standard
output. When it is unmounted (fusermount3 -u MOUNTPOINT) it writes RECORDING, a pickle:

    {"initial": {inode: ("dir", {name: inode}, attributes) | ("file", bytes, attributes)},
     "requests": [(kind, ...), ...]}

with, in the order the kernel handed them over, every request that changes the tree or may
(an open for writing), and every flush:

    ("create", parent, name, inode, attributes)     ("mkdir", parent, name, inode, attributes)
    ("open", inode)                       an open of a file for writing
    ("write", inode, offset, bytes)       ("setattr", inode, {"size"|"mode"|"uid"|"gid": n})
    ("rename", parent, name, new_parent, new_name)
    ("unlink", parent, name)              ("rmdir", parent, name)
    ("fsync", inode)                      ("fsyncdir", inode)

where attributes are (mode without the file type, uid, gid).

Names are bytes. The kernel is kept from holding anything back: no writeback cache, direct I/O
on every file (each write reaches the file system when the program makes it, cut in requests
of at most the kernel's size), no kept page cache, and attributes and names never cached.
FUSE's "flush", which comes at every close, is no durability and is not recorded. fsyncdir is
implemented: a file system that says "not implemented" there makes the kernel answer every
later folder flush as done without asking.

Debian's python3-pyfuse3 (with trio), under /usr/bin/python3.
"""
import errno
import os
import pickle
import stat
import sys
import time

import pyfuse3
import trio


class Node:
    def __init__(self, inode, mode, uid, gid):
        self.inode, self.mode, self.uid, self.gid = inode, mode, uid, gid
        self.links = 1
        self.data = bytearray() if stat.S_ISREG(mode) else None
        self.entries = {} if stat.S_ISDIR(mode) else None
        self.changed_ns = time.time_ns()

    def attributes(self):
        return (stat.S_IMODE(self.mode), self.uid, self.gid)


class RecordingFileSystem(pyfuse3.Operations):
    enable_writeback_cache = False

    def __init__(self, seed):
        super().__init__()
        self.nodes = {}
        self.handles = {}  # an open file's handle: its inode
        self.next_handle = 1
        self.requests = []
        root = os.stat(seed)
        self.nodes[pyfuse3.ROOT_INODE] = Node(pyfuse3.ROOT_INODE, root.st_mode, root.st_uid,
                                              root.st_gid)
        self.next_inode = pyfuse3.ROOT_INODE + 1
        self.load(seed, self.nodes[pyfuse3.ROOT_INODE])
        self.initial = {
            inode: ("dir", dict(node.entries), node.attributes()) if node.entries is not None
            else ("file", bytes(node.data), node.attributes())
            for inode, node in self.nodes.items()}

    def load(self, path, folder):
        for name in sorted(os.listdir(path)):
            inner = os.path.join(path, name)
            status = os.lstat(inner)
            if not (stat.S_ISDIR(status.st_mode) or stat.S_ISREG(status.st_mode)):
                raise ValueError(f"only folders and files can be seeded: {inner}")
            node = self.new_node(status.st_mode, status.st_uid, status.st_gid)
            folder.entries[os.fsencode(name)] = node.inode
            if node.entries is not None:
                self.load(inner, node)
            else:
                with open(inner, "rb") as f:
                    node.data[:] = f.read()

    def new_node(self, mode, uid, gid):
        node = Node(self.next_inode, mode, uid, gid)
        self.nodes[node.inode] = node
        self.next_inode += 1
        return node

    def node(self, inode):
        try:
            return self.nodes[inode]
        except KeyError:
            raise pyfuse3.FUSEError(errno.ENOENT) from None

    def folder(self, inode):
        node = self.node(inode)
        if node.entries is None:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        return node

    def child(self, parent, name):
        try:
            return self.nodes[self.folder(parent).entries[name]]
        except KeyError:
            raise pyfuse3.FUSEError(errno.ENOENT) from None

    def attributes(self, node):
        entry = pyfuse3.EntryAttributes()
        entry.st_ino = node.inode
        entry.st_mode = node.mode
        entry.st_nlink = node.links
        entry.st_uid, entry.st_gid = node.uid, node.gid
        entry.st_size = len(node.data) if node.data is not None else 0
        entry.st_blksize = 4096
        entry.st_blocks = (entry.st_size + 511) // 512
        entry.st_atime_ns = entry.st_mtime_ns = entry.st_ctime_ns = node.changed_ns
        entry.generation = 0
        entry.entry_timeout = 0
        entry.attr_timeout = 0
        return entry

    def opened(self, node):
        handle = self.next_handle
        self.next_handle += 1
        self.handles[handle] = node.inode
        return pyfuse3.FileInfo(fh=handle, direct_io=True, keep_cache=False)

    def add(self, parent, name, mode, ctx):
        folder = self.folder(parent)
        if name in folder.entries:
            raise pyfuse3.FUSEError(errno.EEXIST)
        node = self.new_node(mode, ctx.uid, ctx.gid)
        folder.entries[name] = node.inode
        folder.changed_ns = time.time_ns()
        return node

    # Requests that only look.
    async def getattr(self, inode, ctx=None):
        return self.attributes(self.node(inode))

    async def lookup(self, parent_inode, name, ctx=None):
        if name == b".":
            return self.attributes(self.folder(parent_inode))
        return self.attributes(self.child(parent_inode, name))

    async def opendir(self, inode, ctx):
        self.folder(inode)
        return inode

    async def readdir(self, fh, start_id, token):
        entries = sorted(self.folder(fh).entries.items())
        for index, (name, inode) in enumerate(entries[start_id:], start_id):
            if not pyfuse3.readdir_reply(token, name, self.attributes(self.nodes[inode]),
                                         index + 1):
                return

    async def releasedir(self, fh):
        pass

    async def open(self, inode, flags, ctx):
        node = self.node(inode)
        if node.data is None:
            raise pyfuse3.FUSEError(errno.EISDIR)
        if flags & os.O_ACCMODE != os.O_RDONLY:
            self.requests.append(("open", inode))
        if flags & os.O_TRUNC and node.data:
            node.data.clear()
            self.requests.append(("setattr", inode, {"size": 0}))
        return self.opened(node)

    async def read(self, fh, off, size):
        return bytes(self.nodes[self.handles[fh]].data[off:off + size])

    async def flush(self, fh):
        pass  # every close: no durability

    async def release(self, fh):
        del self.handles[fh]

    async def statfs(self, ctx):
        data = pyfuse3.StatvfsData()
        data.f_bsize = data.f_frsize = 4096
        data.f_blocks = data.f_bfree = data.f_bavail = 1 << 20
        data.f_files = data.f_ffree = data.f_favail = 1 << 16
        data.f_namemax = 255
        return data

    # Requests that change the tree, recorded.
    async def create(self, parent_inode, name, mode, flags, ctx):
        node = self.add(parent_inode, name, stat.S_IFREG | (mode & 0o7777), ctx)
        self.requests.append(("create", parent_inode, name, node.inode, node.attributes()))
        return self.opened(node), self.attributes(node)

    async def mkdir(self, parent_inode, name, mode, ctx):
        node = self.add(parent_inode, name, stat.S_IFDIR | (mode & 0o7777), ctx)
        self.requests.append(("mkdir", parent_inode, name, node.inode, node.attributes()))
        return self.attributes(node)

    async def write(self, fh, off, buf):
        node = self.nodes[self.handles[fh]]
        if off > len(node.data):
            node.data.extend(bytes(off - len(node.data)))
        node.data[off:off + len(buf)] = buf
        node.changed_ns = time.time_ns()
        self.requests.append(("write", node.inode, off, bytes(buf)))
        return len(buf)

    async def setattr(self, inode, attr, fields, fh, ctx):
        node = self.node(inode)
        changed = {}
        if fields.update_size:
            if node.data is None:
                raise pyfuse3.FUSEError(errno.EISDIR)
            del node.data[attr.st_size:]
            node.data.extend(bytes(attr.st_size - len(node.data)))
            changed["size"] = attr.st_size
        if fields.update_mode:
            node.mode = stat.S_IFMT(node.mode) | stat.S_IMODE(attr.st_mode)
            changed["mode"] = stat.S_IMODE(attr.st_mode)
        if fields.update_uid:
            node.uid = changed["uid"] = attr.st_uid
        if fields.update_gid:
            node.gid = changed["gid"] = attr.st_gid
        if changed:
            self.requests.append(("setattr", inode, changed))
        node.changed_ns = time.time_ns()
        return self.attributes(node)

    async def rename(self, parent_inode_old, name_old, parent_inode_new, name_new, flags, ctx):
        if flags:
            raise pyfuse3.FUSEError(errno.EINVAL)  # no RENAME_NOREPLACE or RENAME_EXCHANGE
        moved = self.child(parent_inode_old, name_old)
        target = self.folder(parent_inode_new)
        replaced = target.entries.get(name_new)
        if replaced is not None:
            if moved.entries is not None or self.nodes[replaced].entries is not None:
                raise pyfuse3.FUSEError(errno.EISDIR)  # folders are never renamed here
            self.nodes[replaced].links -= 1
        del self.folder(parent_inode_old).entries[name_old]
        target.entries[name_new] = moved.inode
        self.requests.append(("rename", parent_inode_old, name_old, parent_inode_new, name_new))

    async def unlink(self, parent_inode, name, ctx):
        node = self.child(parent_inode, name)
        if node.entries is not None:
            raise pyfuse3.FUSEError(errno.EISDIR)
        del self.folder(parent_inode).entries[name]
        node.links -= 1
        self.requests.append(("unlink", parent_inode, name))

    async def rmdir(self, parent_inode, name, ctx):
        node = self.child(parent_inode, name)
        if node.entries is None:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        if node.entries:
            raise pyfuse3.FUSEError(errno.ENOTEMPTY)
        del self.folder(parent_inode).entries[name]
        self.requests.append(("rmdir", parent_inode, name))

    async def fsync(self, fh, datasync):
        self.requests.append(("fsync", self.handles[fh]))

    async def fsyncdir(self, fh, datasync):
        self.requests.append(("fsyncdir", fh))

    async def forget(self, inode_list):
        pass  # nodes stay for the recording


def main():
    seed, mountpoint, recording = sys.argv[1:4]
    operations = RecordingFileSystem(seed)
    options = set(pyfuse3.default_options)
    options.add("fsname=datachanger-recording")
    pyfuse3.init(operations, mountpoint, options)
    print("mounted", flush=True)
    try:
        trio.run(pyfuse3.main)
    finally:
        pyfuse3.close(unmount=False)  # unmounted from outside
    with open(recording, "wb") as f:
        pickle.dump({"initial": operations.initial, "requests": operations.requests}, f)


if __name__ == "__main__":
    main()
