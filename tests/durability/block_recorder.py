"""A file system of two files that records, in order, every block write and every cache flush a
real file system sends to a loop device made on one of them, for the real-file-system power-cut
test (test_real_file_systems.py):

    /usr/bin/python3 block_recorder.py DISK MOUNTPOINT LOG

MOUNTPOINT/disk is the file DISK, read and written in place (pread, pwrite): the loop device's
backing file, with its size fixed. A flush of the loop device reaches it as an fsync, a write
with forced unit access as a write and then an fsync. MOUNTPOINT/marks takes the test's marks
(when a pass starts and when it returns): each write to it is one mark, its bytes the mark's
text. Once mounted it prints "mounted" on standard output; it unmounts and ends at SIGTERM.

LOG is written as the requests come, one record each:

    b"W" offset length   and then the written bytes    (offset: 8 bytes, length: 4, little-endian)
    b"F"                                                a flush
    b"M" length          and then the mark's text

Every open is direct I/O (no page cache between the loop device and this file system), so each
write reaches it when the loop device sends it, and nothing is read back from a stale cache.

Debian's python3-pyfuse3 (with trio), under /usr/bin/python3.
"""
import errno
import os
import signal
import stat
import struct
import sys
import time

import pyfuse3
import trio

DISK_INODE = pyfuse3.ROOT_INODE + 1
MARKS_INODE = pyfuse3.ROOT_INODE + 2
NAMES = {b"disk": DISK_INODE, b"marks": MARKS_INODE}


class BlockRecorder(pyfuse3.Operations):
    enable_writeback_cache = False

    def __init__(self, disk, log):
        super().__init__()
        self.disk = os.open(disk, os.O_RDWR)
        self.size = os.fstat(self.disk).st_size
        self.log = log
        self.started_ns = time.time_ns()

    def attributes(self, inode):
        entry = pyfuse3.EntryAttributes()
        entry.st_ino = inode
        entry.st_mode = (stat.S_IFDIR | 0o755 if inode == pyfuse3.ROOT_INODE
                         else stat.S_IFREG | 0o600)
        entry.st_nlink = 2 if inode == pyfuse3.ROOT_INODE else 1
        entry.st_size = self.size if inode == DISK_INODE else 0
        entry.st_blksize = 4096
        entry.st_blocks = (entry.st_size + 511) // 512
        entry.st_atime_ns = entry.st_mtime_ns = entry.st_ctime_ns = self.started_ns
        entry.entry_timeout = entry.attr_timeout = 0
        return entry

    async def getattr(self, inode, ctx=None):
        if inode not in (pyfuse3.ROOT_INODE, DISK_INODE, MARKS_INODE):
            raise pyfuse3.FUSEError(errno.ENOENT)
        return self.attributes(inode)

    async def lookup(self, parent_inode, name, ctx=None):
        if parent_inode != pyfuse3.ROOT_INODE or name not in NAMES:
            raise pyfuse3.FUSEError(errno.ENOENT)
        return self.attributes(NAMES[name])

    async def opendir(self, inode, ctx):
        if inode != pyfuse3.ROOT_INODE:
            raise pyfuse3.FUSEError(errno.ENOTDIR)
        return inode

    async def readdir(self, fh, start_id, token):
        for index, (name, inode) in enumerate(sorted(NAMES.items())[start_id:], start_id):
            if not pyfuse3.readdir_reply(token, name, self.attributes(inode), index + 1):
                return

    async def releasedir(self, fh):
        pass

    async def open(self, inode, flags, ctx):
        if inode not in (DISK_INODE, MARKS_INODE):
            raise pyfuse3.FUSEError(errno.EISDIR)
        return pyfuse3.FileInfo(fh=inode, direct_io=True, keep_cache=False)

    async def setattr(self, inode, attr, fields, fh, ctx):
        if fields.update_size and inode == DISK_INODE and attr.st_size != self.size:
            raise pyfuse3.FUSEError(errno.EPERM)  # a disk keeps its size
        return self.attributes(inode)

    async def read(self, fh, off, size):
        if fh != DISK_INODE:
            return b""
        return os.pread(self.disk, size, off)

    async def write(self, fh, off, buf):
        if fh == MARKS_INODE:
            self.log.write(b"M" + struct.pack("<I", len(buf)) + buf)
            return len(buf)
        if off + len(buf) > self.size:
            raise pyfuse3.FUSEError(errno.ENOSPC)
        os.pwrite(self.disk, buf, off)
        self.log.write(b"W" + struct.pack("<QI", off, len(buf)) + buf)
        return len(buf)

    async def fsync(self, fh, datasync):
        if fh == DISK_INODE:
            self.log.write(b"F")

    async def flush(self, fh):
        pass  # every close: no durability

    async def release(self, fh):
        pass

    async def statfs(self, ctx):
        data = pyfuse3.StatvfsData()
        data.f_bsize = data.f_frsize = 4096
        data.f_namemax = 255
        return data


async def serve_until_terminated():
    async with trio.open_nursery() as nursery:
        nursery.start_soon(pyfuse3.main)
        with trio.open_signal_receiver(signal.SIGTERM) as signals:
            async for _ in signals:
                pyfuse3.terminate()
                return


def main():
    disk, mountpoint, log_path = sys.argv[1:4]
    with open(log_path, "wb", buffering=1 << 20) as log:
        operations = BlockRecorder(disk, log)
        options = set(pyfuse3.default_options)
        options.add("fsname=datachanger-blocks")
        pyfuse3.init(operations, mountpoint, options)
        print("mounted", flush=True)
        try:
            trio.run(serve_until_terminated)
        finally:
            pyfuse3.close(unmount=True)
        os.fsync(operations.disk)
        os.close(operations.disk)


if __name__ == "__main__":
    main()
