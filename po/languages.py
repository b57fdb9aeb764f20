"""The languages the program speaks: English, its texts themselves, then each language of
po/LINGUAS, with what po/languages says of it (the variant its texts are written in and that
variant's Windows language id). The build's catalogue, the Windows program's string tables and
the tests read them from here."""
import dataclasses
import os


@dataclasses.dataclass
class Language:
    code: str  # "fr": as po/LINGUAS and po/fr.po name it
    locale: str  # "fr_CA": the variant its texts are written in
    windows_id: int  # that variant's Windows language id, 0x0C0C

    @property
    def windows_primary(self):
        """The language without its variant, as Windows' language ids hold it (LANG_FRENCH)."""
        return self.windows_id & 0x3FF


def linguas(po_folder):
    """The codes po/LINGUAS lists, in its order."""
    with open(os.path.join(po_folder, "LINGUAS"), encoding="utf-8") as f:
        return [word for line in f if not line.startswith("#") for word in line.split()]


def program_languages(po_folder):
    """English, then po/LINGUAS's languages; a language po/languages does not describe stops
    the build."""
    described = {}
    with open(os.path.join(po_folder, "languages"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                code, locale, windows_id = line.split()
                described[code] = Language(code, locale, int(windows_id, 16))
    missing = [code for code in linguas(po_folder) if code not in described]
    if missing:
        raise SystemExit(f"{os.path.join(po_folder, 'languages')} does not describe "
                         f"{', '.join(missing)} of po/LINGUAS: add a line for each")
    return [described["en"]] + [described[code] for code in linguas(po_folder) if code != "en"]
