"""The real program heard through a real screen reader, Orca, and worked by keyboard only, as a
blind operator works it.

    python3 test_screen_reader.py --app build/app/datachanger
"""
import argparse
import os
import re
import shutil
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import orca  # noqa: E402
from scenarios import ROOT, DataFolder, oracle  # noqa: E402

OPTIONS = argparse.Namespace(app=None)
VALUE_LINE = re.compile(r"^(-?[0-9]+)(?: selected)?\.$")


def box_text(text):
    """Whether Orca spoke a box's `text`: Orca 43 reads it from the box's label, with a full
    stop; Orca 48 from the box's description, as it is."""
    return lambda spoken: spoken.rstrip(".") == text.rstrip(".")


def announcement(text):
    """Whether Orca spoke an announcement of `text`: Orca 48 speaks Qt 6.8's announcements as
    they are, Orca 43 the notification that Qt 6.4 programs show to assistive technology after
    "notification", with a full stop."""
    return lambda spoken: spoken.removeprefix("notification ").rstrip(".") == text.rstrip(".")


class OrcaCase(DataFolder, unittest.TestCase):
    """The program on the demo data, with Orca listening; ENVIRONMENT and WORDS are the
    program's language's (English unless a class says)."""
    ENVIRONMENT = None
    WORDS = None

    def setUp(self):
        self.x = desktop.XServer()
        self.addCleanup(self.x.close)
        self.orca = orca.Orca(self.x)
        self.addCleanup(self.orca.close)
        self.make_folder()
        shutil.copytree(os.path.join(ROOT, "demo"), self.folder, dirs_exist_ok=True)
        self.program = desktop.Program(OPTIONS.app, self.folder, self.x, env=self.ENVIRONMENT,
                                       words=self.WORDS)
        self.addCleanup(self.program.close)
        self.orca.wait_for("Form1.")  # the window has the focus

    def press(self, keys, *then_heard):
        self.orca.wait_until_quiet()
        self.program.key(keys)
        for wanted in then_heard:
            self.orca.wait_for(wanted)

    def hear_field(self, name):
        """Tab to the next field; what Orca says it holds, right after its name: the number of
        "3080." or "3080 selected." (when Tab selected it), else all that it said. Fails when
        Orca spoke the value before the name as well."""
        self.press("Tab")
        before = self.orca.wait_for(lambda text: text.startswith(name + " "))
        value = self.orca.wait_for(lambda text: True)[-1]
        heard = VALUE_LINE.match(value)
        if heard:
            spoken_before = [text for text in before if heard.group(1) in text]
            self.assertEqual(spoken_before, [], f"{name}: the value before the name too")
        return heard.group(1) if heard else value



class OrcaTest(OrcaCase):
    def test_every_share_is_heard_whole_and_every_box_read(self):
        # Tab selects the first field's text; Load's box gives the focus back to it.
        self.press("Tab", "0 selected.")
        self.press("alt+l", box_text("File Loaded"))
        self.press("Return", lambda text: text.startswith("Liberal, current share "))
        shares = oracle.shares(oracle.compact(self.source()))
        values = [str(share) for share in shares] + [str(sum(shares))]
        # The end of Calculate is heard where the focus stays: in that field, which the first
        # Calculate writes over with the 25 others; and in the log.
        calculated = announcement(f"Shares calculated. Total {sum(shares)}.")
        self.press("alt+c", calculated)
        self.press("shift+Tab", "Log text.")
        self.press("alt+c", calculated)
        for column in ("current", "wanted"):
            heard = {caption: self.hear_field(f"{caption}, {column} share")
                     for caption in desktop.PARTIES + ["Total"]}
            self.assertEqual(heard, dict(zip(desktop.PARTIES + ["Total"], values)), column)

        # Back up from the wanted total to the Liberal wanted share: a letter typed there is an
        # error, read from its box.
        for _ in desktop.PARTIES:
            self.press("shift+Tab")
        self.orca.wait_for(lambda text: text.startswith("Liberal, wanted share "))
        self.press("x", box_text("'x' is not a valid integer value."))
        self.press("Return", lambda text: text.startswith("Liberal, wanted share "))
        # A new share typed: once the typing pauses, the new total is heard.
        self.press("ctrl+a")
        self.program.x.run("xdotool", "type", "--delay", "50", "--", "3500")
        self.orca.wait_for(announcement(f"Total, wanted share {sum(shares) - shares[0] + 3500}."))
        # And from a wanted share that Tab selected and Calculate writes over: the operator's
        # common case.
        self.press("shift+Tab", lambda text: text.startswith("Total, current share "))
        self.press("Tab", "3500 selected.")
        self.press("alt+c", calculated)
        self.press("alt+s", box_text("Done."))


class FrenchOrcaTest(OrcaCase):
    """A French-speaking operator (LANG=fr_CA.UTF-8): Orca is handed the program's French."""
    ENVIRONMENT = desktop.FRENCH_SESSION
    WORDS = desktop.FRENCH

    def test_the_end_of_calculate_and_the_boxes_are_heard_in_french(self):
        self.press("Tab", "0 selected.")
        self.press("alt+a", box_text("Fichier charg\u00e9"))  # Ch&arger
        self.press("Return", lambda text: text.startswith("Lib\u00e9ral, part actuelle "))
        shares = oracle.shares(oracle.compact(self.source()))
        self.press("alt+c", announcement(f"Parts calcul\u00e9es. Total {sum(shares)}."))
        self.assertEqual(self.hear_field("Conservateur, part actuelle"), str(shares[1]))
        self.press("alt+s", box_text("Termin\u00e9."))  # Enregi&strer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app = os.path.abspath(args.app)
    if not (desktop.have_tools() and orca.have_tools()):
        print("Orca, openbox or speech-dispatcher is missing (scripts/install-dependencies tests)",
              file=sys.stderr)
        return 1
    return 0 if desktop.run_tests([sys.argv[0]] + rest) else 1


if __name__ == "__main__":
    sys.exit(main())
