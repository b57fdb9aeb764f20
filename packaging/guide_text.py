#!/usr/bin/env python3
"""Writes the user guide as plain text, without its pictures: for the Debian package (LF line
ends) and for the Windows zips (--windows: CR LF line ends and a byte order mark, so that every
Notepad reads it as UTF-8).

    guide_text.py docs/user-guide.md user-guide.txt [--windows]
"""
import re
import sys

PICTURE_ROW = re.compile(r"^\|.*!\[")
TABLE_RULE = re.compile(r"^\|(---\|)+$")
LINK = re.compile(r"\[([^\]]+)\]\([^)]+\)")


def plain_text(markdown):
    lines = []
    for line in markdown.splitlines():
        if PICTURE_ROW.match(line):
            # The pictures' table: its heading row goes with it.
            while lines and (lines[-1].startswith("|") or not lines[-1]):
                was_blank = not lines.pop()
                if was_blank:
                    break
            continue
        lines.append(LINK.sub(r"\1", line))
    text = "\n".join(lines)
    text = re.sub(r"\n{3,}", "\n\n", text)
    return text.strip("\n") + "\n"


def main():
    source, target = sys.argv[1], sys.argv[2]
    windows = "--windows" in sys.argv[3:]
    with open(source, encoding="utf-8") as f:
        text = plain_text(f.read())
    if windows:
        data = b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")
    else:
        data = text.encode("utf-8")
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
