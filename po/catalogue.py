"""Reading a gettext catalogue (.po), for the build's table and its check: each entry's context,
English text, translation and flags, as the file holds them."""
import ast
import dataclasses
import re

PLACEHOLDER = re.compile(r"\{[1-9][0-9]?\}")


@dataclasses.dataclass
class Entry:
    context: str
    english: str
    translation: str  # for a text with plural forms, its first form
    flags: set
    line: int
    plural: str = ""  # the English plural (msgid_plural), for a text with plural forms
    forms: list = dataclasses.field(default_factory=list)  # msgstr[0], msgstr[1] ...


def entries(path):
    """The entries of a .po file, its header and obsolete entries (#~) left out."""
    found, current, field, flags, start = [], {}, None, set(), 0

    def finish():
        nonlocal current, flags
        if "msgid" in current and current["msgid"]:
            forms = [current[f"msgstr[{n}]"] for n in range(10) if f"msgstr[{n}]" in current]
            found.append(Entry(current.get("msgctxt", ""), current["msgid"],
                               current.get("msgstr", forms[0] if forms else ""), flags, start,
                               current.get("msgid_plural", ""), forms))
        current, flags = {}, set()

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("#,"):
                if current:
                    finish()
                flags |= {flag.strip() for flag in line[2:].split(",")}
            elif line.startswith("#") or not line.strip():
                if current and not line.startswith("#"):
                    finish()
            elif line.startswith('"'):
                current[field] += ast.literal_eval(line)
            else:
                keyword, _, text = line.partition(" ")
                if keyword in ("msgctxt", "msgid") and any(
                        name.startswith("msgstr") for name in current):
                    finish()
                if not current:
                    start = number
                field = keyword
                current[field] = ast.literal_eval(text)
    finish()
    return found


def is_translated(entry):
    """Whether the entry has its translation: one that gettext would not pass over for the
    English text (an empty one, or for a text with plural forms, any form empty)."""
    return all(entry.forms) if entry.plural else bool(entry.translation)


def problems(catalogue):
    """What keeps a catalogue from the program: an entry marked fuzzy, a text with plural forms
    translated in some forms only, or a translation whose placeholders ({1}, {2} ...) are not
    its English text's. An entry not translated is none: it stays in English, as with gettext.
    (msgfmt --check, which the catalogue's test runs, checks the line ends.)"""
    found = []
    for entry in catalogue:
        where = f"line {entry.line}: {entry.english!r}"
        if entry.plural and any(entry.forms) and not all(entry.forms):
            found.append(f"{where} lacks a plural form")
        elif not is_translated(entry):
            continue
        elif "fuzzy" in entry.flags:
            found.append(f"{where} is marked fuzzy")
        elif entry.plural and any(sorted(PLACEHOLDER.findall(form)) !=
                                  sorted(PLACEHOLDER.findall(entry.plural))
                                  for form in entry.forms):
            found.append(f"{where}: a plural form's placeholders differ")
        elif not entry.plural and sorted(PLACEHOLDER.findall(entry.english)) != \
                sorted(PLACEHOLDER.findall(entry.translation)):
            found.append(f"{where}: the translation's placeholders differ")
    return found


def checked(path):
    """The entries of a catalogue the program takes; a problem stops the build (SystemExit,
    with the file and each problem)."""
    found = entries(path)
    wrong = problems(found)
    if wrong:
        raise SystemExit("\n".join(f"{path}: {problem}" for problem in wrong))
    return found


def translated_texts(path):
    """The translation of each text a catalogue the program takes translates, by context and
    English text."""
    return {(entry.context, entry.english): entry.translation
            for entry in checked(path) if is_translated(entry)}
