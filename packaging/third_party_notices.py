#!/usr/bin/env python3
"""Writes the third-party notices of the Windows programs linked -static: for each run-time
library the linker took code from, read off the programs' link maps, its name, the Debian
package and version it came from, the files linked, and its licence as that package's copyright
file gives it. The text has CR LF line ends, for Notepad.

    third_party_notices.py x86 THIRD-PARTY-NOTICES.txt build-windows/app/datachanger-app.map \
        build-windows/app/datachanger-console.map

A file from a package this script knows no licence for stops it: a new library in the link must
get its notice before it is shipped.
"""
import os
import re
import subprocess
import sys
import textwrap

MINGW_RUNTIME = "MinGW-w64 runtime"
WINPTHREADS = "winpthreads"
LIBSTDCXX = "libstdc++"
LIBGCC = "libgcc"

ABOUT = {
    MINGW_RUNTIME: "the C run-time start-up code and library, and the import libraries\n"
                   "   of the Windows system DLLs",
    WINPTHREADS: "the POSIX threads under std::thread and std::mutex",
    LIBSTDCXX: "the GNU C++ standard library",
    LIBGCC: "GCC's low-level run-time library, its unwinder and start-up objects",
}
# The licence sections, in order, each with the components it covers.
LICENCES = [(MINGW_RUNTIME, [MINGW_RUNTIME]), (WINPTHREADS, [WINPTHREADS]),
            (f"{LIBSTDCXX} and {LIBGCC}", [LIBSTDCXX, LIBGCC])]

# The licence of GCC's run-time libraries ends with the exception's last sentence.
GCC_EXCEPTION_START = "GCC RUNTIME LIBRARY EXCEPTION"
GCC_EXCEPTION_END = "requirements of the license of GCC."
GCC_TERMS = (
    "libstdc++ and libgcc are under the GNU General Public License, version 3 or later, with\n"
    "version 3.1 of the GCC Runtime Library Exception. The exception lets a program that GCC\n"
    "compiled and linked with them be conveyed under terms of its own choice; it asks for no\n"
    "notice. Its text, from the copyright file of {package}:\n")


def linked_files(map_path):
    """The absolute paths of the archives that gave members to the link and of the object files
    it loaded; the build's own files, named relative to the build folder, are left out."""
    archives, objects = set(), set()
    with open(map_path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    section = None
    for line in lines:
        if line == "Archive member included to satisfy reference by file (symbol)":
            section = "members"
        elif line in ("Discarded input sections", "Memory Configuration"):
            section = None
        elif line == "Linker script and memory map":
            section = "script"
        elif section == "members" and line.startswith("/"):
            archives.add(os.path.normpath(re.sub(r"\([^()]*\)$", "", line)))
        elif section == "script" and line.startswith("LOAD /") and line.endswith(".o"):
            objects.add(os.path.normpath(line[len("LOAD "):]))
    if not archives:
        raise SystemExit(f"{map_path}: no archive member in the link map")
    return sorted(archives | objects)


def owning_package(path):
    result = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{path} comes from no installed package")
    package = result.stdout.split(":")[0].strip()
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True,
                             capture_output=True, text=True).stdout
    return package, version


def component(path, package):
    name = os.path.basename(path)
    if re.fullmatch(r"mingw-w64-[a-z0-9-]+-dev", package):
        return WINPTHREADS if name in ("libwinpthread.a", "libpthread.a") else MINGW_RUNTIME
    if re.fullmatch(r"g(cc|\+\+)-mingw-w64-[a-z0-9-]+-posix", package):
        if name == "libstdc++.a":
            return LIBSTDCXX
        if name in ("libgcc.a", "libgcc_eh.a", "crtbegin.o", "crtend.o"):
            return LIBGCC
    raise SystemExit(f"no notice is known for {path} from {package}: add it to {__file__}")


def paragraphs(copyright_text):
    return [p for p in re.split(r"\n\s*\n", copyright_text.strip("\n")) if p.strip()]


def field(paragraph, name):
    match = re.search(rf"^{name}:[ \t]*(.*(?:\n[ \t].*)*)", paragraph, re.MULTILINE)
    return match.group(1) if match else None


def licence_name(paragraph):
    return field(paragraph, "License").split("\n")[0].strip()


def mingw_licence(copyright_text, wanted):
    """The paragraphs of the machine-readable copyright file that cover the component's sources,
    followed by the licence paragraphs they name."""
    chosen, licences, standalone = [], [], {}
    for paragraph in paragraphs(copyright_text):
        files = field(paragraph, "Files")
        if files is None:
            if field(paragraph, "License"):
                standalone[licence_name(paragraph)] = paragraph
        elif any(wanted(pattern) for pattern in files.split()):
            chosen.append(paragraph)
            names = re.split(r"\s+(?:and|or)\s+", licence_name(paragraph))
            licences += [name for name in names if name not in licences]
    if not chosen:
        raise SystemExit("the copyright file has no paragraph for the component")
    chosen += [standalone[name] for name in licences if name in standalone]
    return "\n\n".join(chosen) + "\n"


def gcc_licence(copyright_text, package):
    start = copyright_text.find(GCC_EXCEPTION_START)
    end = copyright_text.find(GCC_EXCEPTION_END, start)
    if start < 0 or end < 0:
        raise SystemExit(f"the copyright file of {package} has no GCC Runtime Library Exception")
    return GCC_TERMS.format(package=package) + "\n" + \
        copyright_text[start:end + len(GCC_EXCEPTION_END)] + "\n"


def licence(name, package):
    with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
        text = f.read()
    if name == MINGW_RUNTIME:
        return mingw_licence(text, lambda p: p == "*" or p.startswith("mingw-w64-crt/"))
    if name == WINPTHREADS:
        return mingw_licence(text, lambda p: p.startswith("mingw-w64-libraries/winpthreads/")
                             and "/tests_pthread/" not in p)
    return gcc_licence(text, package)


def notices(map_paths, architecture):
    components = {}
    for path in sorted(set().union(*map(linked_files, map_paths))):
        package, version = owning_package(path)
        entry = components.setdefault(component(path, package), {})
        entry.setdefault((package, version), set()).add(os.path.basename(path))
    order = [name for _, names in LICENCES for name in names if name in components]
    rule = "=" * 78
    out = [f"Third-party notices for datachanger.exe and datachanger.com (Windows, {architecture})",
           "", "datachanger.exe and datachanger.com are linked statically. Besides Data Changer's",
           "own code, whose licence is in LICENSE.txt, they hold code of the components below, as",
           "the Debian packages named gave them when they were built.", ""]
    for number, name in enumerate(order, 1):
        out.append(f"{number}. {name}: {ABOUT[name]}")
        for (package, version), files in sorted(components[name].items()):
            out.append(f"   from the Debian package {package} {version}:")
            out.append(textwrap.fill(", ".join(sorted(files)), width=78, initial_indent=" " * 5,
                                     subsequent_indent=" " * 5, break_on_hyphens=False))
    for title, names in LICENCES:
        present = [name for name in names if name in components]
        if present:
            package = sorted(components[present[0]])[0][0]
            out += ["", rule, title, rule, "", licence(present[0], package).rstrip("\n")]
    return "\n".join(out) + "\n"


def main():
    architecture, target, *map_paths = sys.argv[1:]
    text = notices(map_paths, architecture)
    with open(target, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("utf-8-sig"))


if __name__ == "__main__":
    main()
