#!/usr/bin/env python3
"""A pseudo-translation of the translators' template, as KDE's x-test and Windows' pseudo-locales
make one: every text bracketed, its letters accented and about 40% longer, so that a text the
program shows without translating it, or a control too narrow for a longer language, shows.
What a text must keep stays as it is: placeholders ({1}), the letter after an access key's "&",
line ends and the spaces around lines, and the words the program takes literally (options such
as --share, the parts of file names, ALL-CAPITALS names such as PATH).

    make_pseudo.py po/datachanger.pot po/qps.po
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # no compiled copy of the module below in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po"))
import catalogue  # noqa: E402

ACCENTED = dict(zip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                    "àƀçđéƒĝĥîĵķłɱñôƥǫŕšţûṽŵẋýžÀƁÇĐÉƑĜĤÎĴĶŁṀÑÔƤǪŔŠŢÛṼŴẊÝŽ"))
# What stays: a placeholder, an access key with its letter, an option, a word with a "." or
# "/" or "_" in it (a file name), a word of capitals (PATH, FILE, PARTY=N), a field name's
# "Lib=3500".
KEPT = re.compile(r"\{[0-9]+\}|&\w|(?<!\w)--?\w[\w-]*|\w+(?:[./_]\w+)+/?|\w+/|"
                  r"\b[A-Z][A-Z0-9=_]+\b|\b\w+=\w+")


def accented(text):
    out, last = [], 0
    for match in KEPT.finditer(text):
        out.append("".join(ACCENTED.get(c, c) for c in text[last:match.start()]))
        out.append(match.group())
        last = match.end()
    out.append("".join(ACCENTED.get(c, c) for c in text[last:]))
    return "".join(out)


def pseudo(text):
    """[Ŕéšçàłé ţĥé ƥàŕţý ṽôţé çôûñţš ···]: the line ends and the spaces at the ends kept."""
    if not text.strip():
        return text
    lead = text[:len(text) - len(text.lstrip())]
    trail = text[len(text.rstrip()):]
    body = text.strip()
    padding = " " + "·" * max(1, (len(body) * 4 + 9) // 10 - 3)
    return f"{lead}[{accented(body)}{padding}]{trail}"


def po_string(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = escaped.split("\n")
    if len(lines) == 1:
        return f'"{escaped}"'
    parts = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join(f'"{part}"' for part in parts)


def main():
    template, target = sys.argv[1:3]
    entries = [
        'msgid ""', 'msgstr ""', '"Project-Id-Version: datachanger\\n"',
        '"PO-Revision-Date: 2026-01-01 00:00+0000\\n"', '"Last-Translator: none\\n"',
        '"Language-Team: none\\n"', '"Language: qps\\n"', '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"', ""]
    for entry in catalogue.entries(template):
        if entry.context:
            entries.append(f"msgctxt {po_string(entry.context)}")
        entries.append(f"msgid {po_string(entry.english)}")
        if entry.plural:
            entries.append(f"msgid_plural {po_string(entry.plural)}")
            entries.append(f"msgstr[0] {po_string(pseudo(entry.english))}")
            entries.append(f"msgstr[1] {po_string(pseudo(entry.plural))}")
        else:
            entries.append(f"msgstr {po_string(pseudo(entry.english))}")
        entries.append("")
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(entries))


if __name__ == "__main__":
    main()
