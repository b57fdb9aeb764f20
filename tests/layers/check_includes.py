#!/usr/bin/env python3
"""Checks that each folder of the program includes only what its README allows.

The core (processing/): text/ and numbers/ never reach the passes, files/ reaches only the errors,
and only files/ uses operating-system headers. Above it, the two ways into the passes stand side
by side: the window (datachanger/) and the scripted run (scripted/) each include the core and
what both use (common/), never each other; common/ includes only the core. A toolkit's headers
(Qt's, the operating system's) appear only in the folders of that toolkit: Qt in datachanger/qt/
and the Qt program's main, the system's in the win32/ folders and the core's file layer. app/
holds the entry points, above everything, and may include anything but Qt outside the Qt
program's main.

    check_includes.py ROOT

Prints each offending include and exits 1 if there is any.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
OPERATING_SYSTEM = re.compile(
    r'^(windows\.h|winbase\.h|unistd\.h|fcntl\.h|io\.h|pthread\.h|sys/.*|commctrl\.h|oleacc\.h|'
    r'objbase\.h|servprov\.h|shellapi\.h|uiautomation.*\.h|wrl/.*)$', re.IGNORECASE)
QT = re.compile(r'^Q[A-Za-z]*$|^Qt[A-Za-z]*/')

# What each folder of the core may include of the core, besides itself.
CORE_ALLOWED = {
    "files": ["processing/errors.h"],
    "text": ["processing/errors.h", "processing/files/"],
    "numbers": ["processing/errors.h", "processing/text/"],
}
# What each way in, and what both share, may include of the program's folders, besides itself.
ALLOWED = {
    "processing": [],
    "common": ["processing"],
    "scripted": ["common", "processing"],
    "datachanger": ["common", "processing"],
}
SOURCES = ("processing", "common", "scripted", "datachanger", "app")


def core_offences(source, where, folder, quote, name):
    if quote == "<":
        if OPERATING_SYSTEM.match(name) and folder != "files":
            yield f"{where}: <{name}> outside files/"
        return
    if source.name == "errors.h" and name.startswith("processing/"):
        yield f"{where}: errors.h includes {name}"
    if folder in CORE_ALLOWED and not name.startswith(f"processing/{folder}/"):
        if not any(name.startswith(allowed) for allowed in CORE_ALLOWED[folder]):
            yield f"{where}: {folder}/ includes {name}"


def toolkit_offences(relative, where, name):
    """A toolkit's header outside that toolkit's folders."""
    parts = relative.parts
    if QT.match(name) and "qt" not in parts[:-1] and relative.name != "main_qt.cpp":
        yield f"{where}: <{name}> outside the Qt front end"
    if OPERATING_SYSTEM.match(name) and parts[0] not in ("processing", "app"):
        if "win32" not in parts[:-1]:
            yield f"{where}: <{name}> outside the Windows folders"


def front_end(path):
    """The window's front end a file belongs to: "qt", "win32", or None."""
    if path.parts[0] != "datachanger":
        return None
    return next((kit for kit in ("qt", "win32") if kit in path.parts[:-1]), None)


def headers_by_name(root):
    """Each header of the program by its file name: the places a bare include may mean."""
    found = {}
    for top in SOURCES:
        for header in (root / top).rglob("*.h"):
            found.setdefault(header.name, []).append(header.relative_to(root))
    return found


def meant(root, relative, name, headers):
    """The program's file an include names: from the root ("processing/roster.h"), or by its
    bare name, in the includer's own folder first; None for a header of the system."""
    if (root / name).is_file():
        return pathlib.Path(name)
    if (root / relative.parent / name).is_file():
        return relative.parent / name
    candidates = headers.get(pathlib.PurePath(name).name, [])
    return candidates[0] if len(candidates) == 1 else None


def offences(root: pathlib.Path):
    headers = headers_by_name(root)
    for top in SOURCES:
        for source in sorted((root / top).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root)
            where = str(relative)
            for quote, name in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if top == "processing":
                    core = relative.relative_to("processing")
                    folder = core.parts[0] if len(core.parts) > 1 else ""
                    yield from core_offences(source, where, folder, quote, name)
                if quote == "<":
                    yield from toolkit_offences(relative, where, name)
                    continue
                if top not in ALLOWED:
                    continue
                target = meant(root, relative, name, headers)
                if target is None:
                    yield f"{where}: includes {name}, which is no file of the program"
                elif target.parts[0] != top and target.parts[0] not in ALLOWED[top]:
                    yield f"{where}: {top}/ includes {target}"
                elif front_end(relative) and front_end(target) not in (None, front_end(relative)):
                    yield f"{where}: one front end includes the other's {target}"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    found = list(offences(root))
    for offence in found:
        print(offence)
    print(f"{len(found)} offending includes in {root}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
