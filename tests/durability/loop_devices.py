"""Loop devices that clear themselves: a device made here is detached by the kernel when the last
holder lets go of it (its file system unmounted, this process gone), so that a test killed at any
point leaves none behind. Needs root and /dev/loop-control."""
import contextlib
import fcntl
import os
import struct
import time

LOOP_CTL_GET_FREE = 0x4C82
LOOP_CONFIGURE = 0x4C0A
LO_FLAGS_AUTOCLEAR = 4
LO_FLAGS_DIRECT_IO = 16
# struct loop_config: fd, block_size, then struct loop_info64 (device, inode, rdevice, offset,
# sizelimit, number, encrypt_type, encrypt_key_size, flags, file_name[64], crypt_name[64],
# encrypt_key[32], init[2]) and 8 reserved words.
LOOP_CONFIG = struct.Struct("<II QQQQQ IIII 64s64s32s 2Q 8Q")


def backing_file(device):
    """The file behind a loop device, or None once it is detached."""
    name = os.path.basename(device)
    try:
        with open(f"/sys/block/{name}/loop/backing_file") as f:
            return f.read().strip()
    except FileNotFoundError:
        return None


@contextlib.contextmanager
def attached(path, direct_io=False):
    """A loop device on the file `path`, as its /dev path, held open until the block ends; with
    `direct_io`, the device reads and writes the file past the page cache, so that each block
    write and each flush reaches the file's own file system when it is sent."""
    backing = os.open(path, os.O_RDWR | (os.O_DIRECT if direct_io else 0))
    try:
        for _ in range(20):  # another process may take the free device first
            control = os.open("/dev/loop-control", os.O_RDWR)
            try:
                number = fcntl.ioctl(control, LOOP_CTL_GET_FREE)
            finally:
                os.close(control)
            device = f"/dev/loop{number}"
            handle = os.open(device, os.O_RDWR)
            flags = LO_FLAGS_AUTOCLEAR | (LO_FLAGS_DIRECT_IO if direct_io else 0)
            config = LOOP_CONFIG.pack(backing, 512, 0, 0, 0, 0, 0, 0, 0, 0, flags,
                                      os.fsencode(path)[:63], b"", b"", 0, 0, *[0] * 8)
            try:
                fcntl.ioctl(handle, LOOP_CONFIGURE, config)
                break
            except OSError:
                os.close(handle)
        else:
            raise OSError(f"no free loop device for {path}")
    finally:
        os.close(backing)
    try:
        yield device
    finally:
        os.close(handle)


def wait_detached(device, timeout=30):
    """Waits until the kernel has cleared `device` (it does so once its last holder is gone)."""
    deadline = time.monotonic() + timeout
    while backing_file(device) is not None:
        if time.monotonic() > deadline:
            raise TimeoutError(f"{device} is still attached to {backing_file(device)}")
        time.sleep(0.01)
