#!/usr/bin/env python3
"""Checks that the core's folders include only what their READMEs allow.

text/ and numbers/ never reach the passes, files/ reaches only the errors, and only files/ uses
operating-system headers. Prints each offending include and exits 1 if there is any.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
OPERATING_SYSTEM = re.compile(r'^(windows\.h|winbase\.h|unistd\.h|fcntl\.h|io\.h|pthread\.h|sys/.*)$',
                              re.IGNORECASE)

# What each folder of the core may include of the core, besides itself.
ALLOWED = {
    "files": ["processing/errors.h"],
    "text": ["processing/errors.h", "processing/files/"],
    "numbers": ["processing/errors.h", "processing/text/"],
}


def offences(core: pathlib.Path):
    for source in sorted(core.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        folder = source.relative_to(core).parts[0] if source.parent != core else ""
        for quote, name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            where = source.relative_to(core.parent)
            if quote == "<":
                if OPERATING_SYSTEM.match(name) and folder != "files":
                    yield f"{where}: <{name}> outside files/"
                continue
            if source.name == "errors.h" and name.startswith("processing/"):
                yield f"{where}: errors.h includes {name}"
            if folder in ALLOWED and not name.startswith(f"processing/{folder}/"):
                if not any(name.startswith(allowed) for allowed in ALLOWED[folder]):
                    yield f"{where}: {folder}/ includes {name}"


def main():
    core = pathlib.Path(sys.argv[1]).resolve()
    found = list(offences(core))
    for offence in found:
        print(offence)
    print(f"{len(found)} offending includes in {core}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
