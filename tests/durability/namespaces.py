"""Tests that mount file systems run as the first process of mount and process namespaces of
their own: when such a test ends, or is killed, the kernel ends every process it started (its
file system daemons) with it, and its mounts go with the mount namespace."""
import os
import subprocess
import sys

INSIDE = "DATACHANGER_OWN_NAMESPACES"


def enter():
    """Becomes unshare, which runs this program again in new namespaces, unless it runs in them
    already: then it returns, and the caller goes on. Whoever started the test holds unshare,
    which kills the program when it is killed itself."""
    if os.environ.get(INSIDE) == "mounts made private":
        return
    if os.environ.get(INSIDE) == "mounts to be made private":
        os.environ[INSIDE] = "mounts made private"
        for point in mount_points():
            subprocess.run(["mount", "--make-private", point], check=True)
        return
    # In a changed root (a chroot), whose root is no mount point, unshare cannot make the root
    # private: the mounts are then made private one by one once inside.
    whole = "/" in mount_points()
    os.environ[INSIDE] = "mounts made private" if whole else "mounts to be made private"
    # An ordinary user makes them inside a user namespace of their own, as its root.
    user = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    sys.stdout.flush()
    sys.stderr.flush()
    # /proc is mounted again for the new process namespace, so that /proc/PID names its own.
    os.execvp("unshare", ["unshare", *user, "--mount", "--propagation",
                          "private" if whole else "unchanged", "--pid", "--fork", "--mount-proc",
                          "--kill-child", sys.executable, *sys.argv])


def mount_points():
    """The mount points this process sees."""
    with open("/proc/self/mountinfo") as f:
        return [line.split()[4] for line in f]
