#!/usr/bin/env python3
"""Writes a zip whose bytes depend only on its members' contents: entries in the order given,
each dated SOURCE_DATE_EPOCH (the commit's time), with the permissions of an ordinary file.

    SOURCE_DATE_EPOCH=... make_zip.py out.zip NAME=PATH [NAME=PATH ...]
"""
import os
import sys
import time
import zipfile

# The earliest time a zip entry can carry.
EARLIEST = (1980, 1, 1, 0, 0, 0)


def entry_time():
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    return max(EARLIEST, time.gmtime(epoch)[:6])


def main():
    target, members = sys.argv[1], sys.argv[2:]
    date_time = entry_time()
    with zipfile.ZipFile(target, "w") as archive:
        for member in members:
            name, path = member.split("=", 1)
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below are read
            info.external_attr = (0o100644 << 16)  # a regular file, rw-r--r--
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
