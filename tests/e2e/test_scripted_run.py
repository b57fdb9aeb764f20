"""The scripted run of the real program, with no display: "datachanger shares" and "datachanger
rescale" checked against the reference model (tests/reference/oracle.py), and the words they
refuse, each with its status, its message and nothing written.

    python3 test_scripted_run.py --app build/app/datachanger
"""
import argparse
import errno
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "reference"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import desktop  # noqa: E402
import generate_ridings  # noqa: E402
import oracle  # noqa: E402

OPTIONS = argparse.Namespace(app=None)
TITLE = "datachanger"
FIELDS = oracle.FIELDS
SCENARIO_FILES = os.path.join(HERE, "scenario_files")
# The warning that a file written does not give the shares wanted, in English and in French.
SHARES_WARNING = re.compile(r"warning: the file written does not give|les parts du fichier écrit")


def without_shares_warnings(errors):
    """Standard error's text without the lines that warn of a file's shares."""
    return "".join(line for line in errors.decode().splitlines(keepends=True)
                   if not SHARES_WARNING.search(line))
NO_DISPLAY = {name: value for name, value in os.environ.items()
              if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def generated_source(seed):
    """A few hundred districts with comments, empty lines, marker lines and accented keys, lines
    ending in CR LF and some in a CR alone."""
    rng = random.Random(seed)
    lines = []
    for number in range(400):
        lines += generate_ridings.district_lines(rng, number)
    return b"".join(line.encode("cp1252") + (b"\r" if rng.random() < 0.2 else b"\r\n")
                    for line in lines)


class ScriptedRunTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="datachanger-scripted-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.data = os.path.join(self.folder, "data")
        os.makedirs(os.path.join(self.data, "backup"))

    def write_source(self, source):
        with open(os.path.join(self.data, "backup", "ridings_data.vtq"), "wb") as f:
            f.write(source)

    def read(self, *name):
        with open(os.path.join(self.data, *name), "rb") as f:
            return f.read()

    def run_program(self, *words):
        return subprocess.run([OPTIONS.app, *words], cwd=self.folder, env=NO_DISPLAY,
                              capture_output=True, timeout=60, check=False)

    def files(self):
        return sorted(os.path.relpath(os.path.join(parent, name), self.folder)
                      for parent, _, names in os.walk(self.folder) for name in names)

    def test_shares_prints_what_calculate_shows_and_writes_the_working_copy(self):
        source = generated_source(3)
        self.write_source(source)
        done = self.run_program("shares", "data")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        working_copy = oracle.compact(source)
        shares = oracle.shares(working_copy)
        self.assertEqual(done.stdout.decode().splitlines(),
                         [f"{field}\t{share}" for field, share in zip(FIELDS, shares)] +
                         [f"Tot\t{sum(shares)}"])
        self.assertEqual(self.read("new.txt"), working_copy)
        self.assertEqual(self.read("backup", "ridings_data.vtq"), source)

    def test_rescale_writes_what_the_model_writes_and_prints_the_ratios(self):
        source = generated_source(4)
        self.write_source(source)
        working_copy = oracle.compact(source)
        shares = oracle.shares(working_copy)
        wanted = list(shares)
        # By field name and by caption, in any case, accents too; the rest keep their shares.
        # French captions too, whatever the language of the run (here none, as in a cron job).
        given = {0: ("lib", "3333"), 2: ("n\u00e9o-D\u00c9MOCRATE", "2000"),
                 3: ("BLOC QU\u00c9B\u00c9COIS", "97"), 6: ("Christian Heritage", "+5"),
                 10: ("Communiste", "10"), 12: ("Ind", "$1F")}
        words = []
        for party, (name, text) in given.items():
            words += ["--share", f"{name}={text}"]
            wanted[party] = oracle.integer(text.encode())
        done = self.run_program("rescale", os.path.join("data", "backup"), *words)
        self.assertEqual(done.returncode, 0, done.stderr)
        ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
        self.assertEqual(done.stdout.decode().splitlines(),
                         [f"{field}\t{oracle.general(r)}" for field, r in zip(FIELDS, ratios)])
        self.assertEqual(self.read("new.txt"), working_copy)
        self.assertEqual(self.read("ridings_data.vtq"), oracle.rescale(working_copy, ratios))

    def test_a_file_that_does_not_give_the_shares_wanted_is_told_and_why(self):
        source = generated_source(10)  # with marker lines
        self.write_source(source)
        working_copy = oracle.compact(source)
        shares = oracle.shares(working_copy)
        markers = b"\r\n/" in working_copy or b"\r/" in working_copy
        self.assertTrue(markers)
        for given in ({0: 4500}, {0: shares[0] + 300, 1: shares[1] - 300}):
            with self.subTest(given=given):
                words = [word for party, share in given.items()
                         for word in ("--share", f"{FIELDS[party]}={share}")]
                done = self.run_program("rescale", "data", *words)
                self.assertEqual(done.returncode, 0, done.stderr)
                wanted = [given.get(party, share) for party, share in enumerate(shares)]
                ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
                written = oracle.shares(oracle.rescale(working_copy, ratios))
                differences = "; ".join(f"{FIELDS[party]} {written[party]}, not {share}"
                                        for party, share in given.items()
                                        if abs(written[party] - share) > 1)
                self.assertTrue(differences)
                warning = (f"{TITLE}: warning: the file written does not give the shares wanted: "
                           f"{differences}.")
                if sum(wanted) != sum(shares):
                    warning += (f" The wanted shares add up to {sum(wanted)}, not {sum(shares)} "
                                "as the current ones do: each share of the file is about its "
                                f"wanted share times {sum(shares)} / {sum(wanted)}.")
                warning += " The counts of blocks with a marker line are kept as they are.\n"
                self.assertEqual(done.stderr.decode(), warning)
        # A run that changes nothing, or gives what it asks, says nothing.
        for words in ([], ["--share", f"Lib={shares[0]}"]):
            with self.subTest(words=words):
                done = self.run_program("rescale", "data", *words)
                self.assertEqual((done.returncode, done.stderr), (0, b""))

    def test_balance_gives_the_others_the_rest_in_proportion_and_writes_what_the_model_does(self):
        source = generated_source(11)
        self.write_source(source)
        working_copy = oracle.compact(source)
        shares = oracle.shares(working_copy)

        def balanced(given):
            """The rest of 10000 for the parties not given, by largest remainder."""
            rest = 10000 - sum(given.values())
            weights = sum(share for party, share in enumerate(shares) if party not in given)
            wanted = [given.get(party, rest * share // weights)
                      for party, share in enumerate(shares)]
            remainders = sorted((-(rest * share % weights), party)
                                for party, share in enumerate(shares) if party not in given)
            for _, party in remainders[:10000 - sum(wanted)]:
                wanted[party] += 1
            return wanted

        given = {0: 4500, 2: 1000}
        done = self.run_program("rescale", "data", "--balance", "--share", "Lib=4500",
                                "--share", "NDP=1000", "--output", "balanced.vtq")
        self.assertEqual(done.returncode, 0, done.stderr)
        wanted = balanced(given)
        self.assertEqual(sum(wanted), 10000)
        ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
        self.assertEqual(done.stdout.decode().splitlines(),
                         [f"{field}\t{oracle.general(r)}" for field, r in zip(FIELDS, ratios)])
        with open(os.path.join(self.folder, "balanced.vtq"), "rb") as f:
            self.assertEqual(f.read(), oracle.rescale(working_copy, ratios))
        # In a series, for every row; refused where the rest cannot be given.
        self.write_scenarios(b"output,Lib,NDP\nfirst.vtq,4500,1000\nsecond.vtq,,2500\n")
        done = self.run_program("rescale", "data", "--scenarios", "series.csv", "--balance")
        self.assertEqual(done.returncode, 0, done.stderr)
        for name, row in (("first.vtq", given), ("second.vtq", {2: 2500})):
            ratios = [oracle.ratio(current, new)
                      for current, new in zip(shares, balanced(row))]
            with open(os.path.join(self.folder, name), "rb") as f:
                self.assertEqual(f.read(), oracle.rescale(working_copy, ratios), name)
        before = self.files()
        done = self.run_program("rescale", "data", "--balance", "--share", "Lib=6000",
                                "--share", "Con=5000")
        self.assertEqual((done.returncode, done.stderr.decode()),
                         (2, f"{TITLE}: --balance cannot give the other parties the rest of "
                             "10000: the shares given add up to 11000.\n"))
        self.assertEqual(self.files(), before)

    def test_a_party_without_a_current_share_is_multiplied_by_its_wanted_share_with_a_warning(self):
        self.write_source(b"Liberal\r\n100\r\nGreen\r\n0\r\n")
        done = self.run_program("rescale", "data", "--share", "Green=3", "--output", "out.vtq")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(without_shares_warnings(done.stderr),
                         f"{TITLE}: warning: Green has a current share of 0, below 1: its counts "
                         "are multiplied by 3, as Convert/Save does.\n")
        self.assertEqual(done.stdout.decode().splitlines()[4], "Green\t3")
        with open(os.path.join(self.folder, "out.vtq"), "rb") as f:
            self.assertEqual(f.read(), b"Liberal\r\n100\r\nGreen\r\n0\r\n")
        self.assertFalse(os.path.exists(os.path.join(self.data, "ridings_data.vtq")))

    def test_what_cannot_be_done_is_refused_with_status_2_and_nothing_written(self):
        self.write_source(b"Liberal\r\n100\r\n")
        parties = ", ".join(FIELDS[:-1]) + " and " + FIELDS[-1]
        source = os.path.join(self.folder, "data", "backup", "ridings_data.vtq")

        def source_only(given):
            return (f'cannot run on "{given}": a scripted run reads the folder\'s '
                    f'source data file, "{source}"; name that file, its backup folder or the data '
                    'folder.')
        cases = [
            (["shares", "nowhere"],
             'cannot open "nowhere": there is no such file or folder.'),
            (["shares", "data", "--share", "Lib=1"],
             'shares has no option "--share"; datachanger --help lists what it '
             'takes.'),
            (["rescale", "data", "--frobnicate"],
             'rescale has no option "--frobnicate"; datachanger --help lists what '
             'it takes.'),
            (["rescale", "data", "--share", "Li=1"],
             f'there is no party "Li"; the parties are {parties}, or their names as '
             'the window shows them, in any of its languages.'),
            (["rescale", "data", "--share", "NLib=1"],
             '"NLib" is the field of Liberal\'s wanted share; name the party: Lib or Liberal.'),
            (["rescale", "data", "--share", "Tot=1"],
             '"Tot" is a column\'s total, which follows from the parties\' shares; name a '
             f'party: {parties}.'),
            (["rescale", "data", "--share", "Lib=1", "--share=liberal=2"],
             'Liberal is given two wanted shares, as "Lib" and "liberal".'),
            (["rescale", "data", "--share", "Lib=1.5"],
             "cannot take --share Lib=1.5: '1.5' is not a valid integer value."),
            (["rescale", "data", "--share", "Lib=-5"],
             "cannot take --share Lib=-5: a share is a whole number from 0, not "
             "-5."),
            (["rescale", "data", "--share", "Lib"],
             '--share takes PARTY=N, as in --share Lib=3500; it was given "Lib".'),
            (["rescale", "data", "--share"],
             "--share needs a value; datachanger --help says which."),
            (["rescale", "data", "--output="],
             "--output needs a value; datachanger --help says which."),
            (["rescale", "data", "--scenarios", ""],
             "--scenarios needs a value; datachanger --help says which."),
            (["rescale", "data", "--output", "data/new.txt"],
             'cannot write the rescaled data to "data/new.txt": it is new.txt, '
             'the working copy it is rescaled from.'),
            (["rescale", "data", "--output", "data/backup/ridings_data.vtq"],
             'cannot write the rescaled data to "data/backup/ridings_data.vtq": '
             'it is the source data file, which is never written.'),
            (["rescale", "data", "--output", "nowhere/out.vtq"],
             'cannot write the rescaled data to "nowhere/out.vtq": there is no '
             f'folder "{os.path.join(self.folder, "nowhere")}".'),
            (["rescale", "data", "--output", "data/loop.vtq"],
             'cannot tell which file '
             f'"{os.path.join(self.folder, "data", "loop.vtq")}" is: Too many levels of symbolic '
             'links.'),
            (["rescale", "data", "--output", "-"],
             "--output - would write the rescaled data to standard output, which holds the "
             "ratios; name a file."),
            (["rescale", "data", "--output", "a", "--output", "b"],
             "--output is given twice; rescale writes one file."),
            (["rescale", "data", "data"],
             "only one data folder or .vtq file is taken; it was given 2."),
            # A data file other than the source, which the window would open the folder of.
            (["shares", "data/backup/other.vtq"], source_only("data/backup/other.vtq")),
            (["rescale", "data/ridings_data.vtq"], source_only("data/ridings_data.vtq")),
        ]
        # A link to itself: no file, and no way to know which file it would be.
        os.symlink("loop.vtq", os.path.join(self.folder, "data", "loop.vtq"))
        for other in ("backup/other.vtq", "ridings_data.vtq"):
            with open(os.path.join(self.data, other), "wb") as file:
                file.write(b"Liberal\r\n100\r\n")
        before = self.files()
        for words, message in cases:
            with self.subTest(words=words):
                done = self.run_program(*words)
                self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                                 (2, b"", f"{TITLE}: {message}\n"))
                self.assertEqual(self.files(), before)
        self.assertEqual(os.readlink(os.path.join(self.folder, "data", "loop.vtq")), "loop.vtq")

    def test_in_french_the_messages_are_french_and_the_data_and_files_are_not(self):
        source = generated_source(6)
        self.write_source(source)
        english = self.run_program("rescale", "data", "--share", "Lib=3000")
        written = [self.read("new.txt"), self.read("ridings_data.vtq")]
        french_environment = desktop.changed_environment(NO_DISPLAY, desktop.FRENCH_SESSION)
        french = subprocess.run([OPTIONS.app, "rescale", "data", "--share", "Lib\u00e9ral=3000"],
                                cwd=self.folder, env=french_environment, capture_output=True,
                                timeout=60, check=False)
        self.assertEqual((french.returncode, without_shares_warnings(french.stderr)), (0, ""))
        self.assertEqual(french.stdout, english.stdout)  # field names and ratios with a point
        self.assertEqual([self.read("new.txt"), self.read("ridings_data.vtq")], written)
        for words, message in [
                (["rescale", "data", "--share", "Vert=x"],
                 "--share Vert=x n'est pas accept\u00e9\u00a0: \u00ab\u00a0x\u00a0\u00bb n'est pas "
                 "un nombre entier valide."),
                (["shares", "nowhere"],
                 "impossible d'ouvrir \u00ab\u00a0nowhere\u00a0\u00bb\u00a0: ce fichier ou dossier "
                 "n'existe pas.")]:
            with self.subTest(words=words):
                done = subprocess.run([OPTIONS.app, *words], cwd=self.folder,
                                      env=french_environment, capture_output=True, timeout=60,
                                      check=False)
                self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                                 (2, b"", f"{TITLE}: {message}\n"))
        # LANGUAGE first, the first language the program has winning; none in the C locale.
        for environment, french_help in [
                ({"LANGUAGE": "de:fr", "LC_ALL": "", "LANG": "de_DE.UTF-8"}, True),
                ({"LANGUAGE": "fr", "LC_ALL": "C.UTF-8"}, False)]:
            with self.subTest(environment=environment):
                done = subprocess.run([OPTIONS.app, "--help"], env=dict(NO_DISPLAY, **environment),
                                      capture_output=True, timeout=60, check=True)
                self.assertEqual(done.stdout.startswith("Utilisation\u00a0:".encode()),
                                 french_help)

    def test_the_systems_reason_is_in_the_messages_language_where_the_system_has_it(self):
        # The C library's French where a French locale exists (one made here, whatever the
        # machine has), its English where none does (a folder of no locale); the messages'
        # language as before. Standard output's write error says its reason alike. The French
        # words are the C library's own on this machine (Debian 12's and 13's differ).
        french = desktop.changed_environment(NO_DISPLAY, desktop.FRENCH_SESSION)
        with_locale = dict(french, LOCPATH=desktop.french_locale(self.folder + "-locales"))
        self.addCleanup(shutil.rmtree, self.folder + "-locales")
        without_locale = dict(french, LOCPATH=self.folder)

        def c_library_reason(number):
            told = subprocess.run(
                [sys.executable, "-c", "import locale, os, sys; locale.setlocale(locale.LC_ALL, "
                 "'fr_CA.UTF-8'); print(os.strerror(int(sys.argv[1])))", str(number)],
                env=with_locale, capture_output=True, text=True, timeout=60, check=True)
            return told.stdout.strip()

        no_file, no_space = c_library_reason(errno.ENOENT), c_library_reason(errno.ENOSPC)
        self.assertNotEqual(no_file, os.strerror(errno.ENOENT))  # the C library's French is here
        source = os.path.join(self.data, "backup", "ridings_data.vtq")
        unread = (f"{TITLE}: impossible de lire \u00ab\u00a0{source}\u00a0\u00bb\u00a0: Fichier "
                  "introuvable. ")
        for environment, words, stdout, message in [
                (with_locale, ["shares", "data"], None, unread + f"({no_file})"),
                (without_locale, ["shares", "data"], None,
                 unread + "(No such file or directory)"),
                (with_locale, ["--version"], "/dev/full",
                 f"{TITLE}: erreur d'\u00e9criture\u00a0: {no_space}"),
                (dict(with_locale, LANG="C.UTF-8"), ["shares", "data"], None,
                 f'{TITLE}: cannot read "{source}": File not found. (No such file or '
                 "directory)")]:
            with self.subTest(words=words, locale=environment["LOCPATH"], lang=environment["LANG"]):
                with open(stdout or os.devnull, "wb") as output:
                    done = subprocess.run([OPTIONS.app, *words], cwd=self.folder, env=environment,
                                          stdout=output, stderr=subprocess.PIPE, timeout=60,
                                          check=False)
                self.assertEqual((done.returncode, done.stderr.decode()), (1, message + "\n"))

    def test_a_locale_of_another_character_set_gets_the_messages_in_it(self):
        # A Latin-1 locale gets Latin-1, an ASCII one transliterations ("<<" for the guillemet);
        # the bytes of a path the message quotes, and the data on standard output, stay as they
        # are.
        locales = self.folder + "-charsets"
        self.addCleanup(shutil.rmtree, locales, True)
        os.makedirs(locales)
        for name, charmap in (("fr_CA.ISO-8859-1", "ISO-8859-1"), ("fr_CA.ascii", "ANSI_X3.4-1968")):
            subprocess.run(["localedef", "--inputfile=fr_CA", f"--charmap={charmap}",
                            os.path.join(locales, name)], check=True, capture_output=True,
                           timeout=60)
        latin1 = dict(desktop.changed_environment(NO_DISPLAY, desktop.FRENCH_SESSION),
                      LOCPATH=locales, LANG="fr_CA.ISO-8859-1")
        ascii_only = dict(latin1, LANG="fr_CA.ascii")
        unopened = ("impossible d'ouvrir \u00ab\u00a0{}\u00a0\u00bb\u00a0: ce fichier ou dossier "
                    "n'existe pas.")
        for environment, path, message in [
                (latin1, b"nowhere", unopened.format("nowhere").encode("latin-1")),
                (latin1, b"\xe9t\xe9", unopened.format("\xe9t\xe9").encode("latin-1")),
                (ascii_only, b"nowhere",
                 b"impossible d'ouvrir << nowhere >> : ce fichier ou dossier n'existe pas."),
                (ascii_only, "\u00e9t\u00e9".encode(),
                 b"impossible d'ouvrir << \xc3\xa9t\xc3\xa9 >> : ce fichier ou dossier n'existe "
                 b"pas.")]:
            with self.subTest(lang=environment["LANG"], path=path):
                done = subprocess.run([OPTIONS.app, "shares", path], cwd=self.folder,
                                      env=environment, capture_output=True, timeout=60,
                                      check=False)
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (2, b"", TITLE.encode() + b": " + message + b"\n"))
        self.write_source(generated_source(7))
        english = self.run_program("rescale", "data", "--share", "Lib=3000")
        self.assertEqual(english.returncode, 0, english.stderr)
        for environment in (latin1, ascii_only):
            with self.subTest(lang=environment["LANG"]):
                done = subprocess.run([OPTIONS.app, "rescale", "data", "--share", "Lib=3000"],
                                      cwd=self.folder, env=environment, capture_output=True,
                                      timeout=60, check=True)
                self.assertEqual(done.stdout, english.stdout)
        help_text = subprocess.run([OPTIONS.app, "--help"], env=latin1, capture_output=True,
                                   timeout=60, check=True).stdout
        self.assertTrue(help_text.startswith("Utilisation\u00a0:".encode("latin-1")), help_text[:20])

    def assert_series_written(self, done, working_copy, rows):
        """Each row (output, {party: wanted share}) printed its ratio lines, in order, and wrote
        the reference model's bytes."""
        shares = oracle.shares(working_copy)
        lines = done.stdout.decode().splitlines()
        self.assertEqual(len(lines), 13 * len(rows))
        for number, (output, given) in enumerate(rows):
            wanted = [given.get(party, share) for party, share in enumerate(shares)]
            ratios = [oracle.ratio(current, new) for current, new in zip(shares, wanted)]
            self.assertEqual(lines[13 * number:13 * number + 13],
                             [f"{output}\t{field}\t{oracle.general(r)}"
                              for field, r in zip(FIELDS, ratios)])
            with open(os.path.join(self.folder, output).encode("utf-8"), "rb") as f:
                self.assertEqual(f.read(), oracle.rescale(working_copy, ratios), output)

    def write_scenarios(self, text, name="series.csv"):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(text)

    def test_a_series_writes_what_the_model_writes_for_each_row(self):
        source = generated_source(5)
        self.write_source(source)
        os.makedirs(os.path.join(self.folder, "out"))
        # As French Excel saves it: a byte-order mark, semicolons, CR LF (and an LF) line ends,
        # a quoted cell with the separator and a doubled quote, blank lines after.
        self.write_scenarios(
            "\ufeffoutput;Lib;Bloc Qu\u00e9b\u00e9cois;NDP\r\n"
            "out/lib-3000.vtq;3000;;\r\n"
            '"out/lib 3100; bloc ""500"".vtq";3100;500;\n'
            "\r\n\r\n\r\n".encode("utf-8"))
        done = self.run_program("rescale", "data", "--scenarios", "series.csv")
        self.assertEqual(done.returncode, 0, done.stderr)
        working_copy = oracle.compact(source)
        rows = [("out/lib-3000.vtq", {0: 3000}), ('out/lib 3100; bloc "500".vtq', {0: 3100, 3: 500})]
        self.assert_series_written(done, working_copy, rows)

    def test_a_series_is_read_as_spreadsheets_and_scripts_save_it(self):
        # tests/e2e/scenario_files/make says how each file was made: by LibreOffice Calc in
        # Windows-1252, with semicolons, and in UTF-16 with tabs, and by Python's csv module
        # with blank rows.
        source = generated_source(9)
        self.write_source(source)
        working_copy = oracle.compact(source)
        rows = [("out/lib 3100, bloc 1500.vtq", {0: 3100, 3: 1500}),
                ("out/\u00e9t\u00e9.vtq", {0: 2900, 2: 2000})]
        os.makedirs(os.path.join(self.folder, "out"))
        for name in ("libreoffice-windows-1252.csv", "libreoffice-semicolons.csv",
                     "libreoffice-utf16.txt", "python-csv.csv"):
            with self.subTest(name=name):
                shutil.copy(os.path.join(SCENARIO_FILES, name), self.folder)
                done = self.run_program("rescale", "data", "--scenarios", name)
                self.assertEqual((done.returncode, without_shares_warnings(done.stderr)), (0, ""))
                # The outputs' names in the file system's own encoding: UTF-8 here.
                self.assert_series_written(done, working_copy, rows)
                shutil.rmtree(os.path.join(self.folder, "out"))
                os.makedirs(os.path.join(self.folder, "out"))

    def test_a_row_that_fails_is_named_and_the_rows_before_it_stay_whole(self):
        self.write_source(b"Liberal\r\n100\r\nGreen\r\n1000000\r\n")
        self.write_scenarios(b"output,Green\nfirst.vtq,9000\nsecond.vtq,2147483647\n"
                             b"third.vtq,5\n")
        done = self.run_program("rescale", "data", "--scenarios", "series.csv")
        self.assertEqual(done.returncode, 1)
        self.assertRegex(
            without_shares_warnings(done.stderr),
            f"^{TITLE}: series.csv:3 \\(second.vtq\\): The count 1000000 on line 4 of "
            "new.txt rescales to \\d+, outside the range of a vote count; nothing was "
            "written.\n$")
        self.assertEqual(len(done.stdout.decode().splitlines()), 13)
        self.assertEqual(sorted(os.listdir(self.folder)), ["data", "first.vtq", "series.csv"])
        working_copy = self.read("new.txt")
        shares = oracle.shares(working_copy)
        ratios = [oracle.ratio(share, 9000 if party == 4 else share)
                  for party, share in enumerate(shares)]
        with open(os.path.join(self.folder, "first.vtq"), "rb") as f:
            self.assertEqual(f.read(), oracle.rescale(working_copy, ratios))

    def test_a_series_that_cannot_be_done_is_refused_with_status_2_and_nothing_written(self):
        self.write_source(b"Liberal\r\n100\r\n")
        row2 = "series.csv:2: cannot write the rescaled data to"
        cases = [
            (b"", 'series.csv: the file has no header; its first row must name an "output" '
             "column and the parties."),
            (b"Lib,Con\n1,2\n", "series.csv:1: the header has no output column: name one "
             '"output", for the file each row writes.'),
            (b"output,Lib,Liberal\nx.vtq,1,2\n", 'series.csv:1: the header names a party twice, '
             'as columns "Lib" and "Liberal".'),
            (b"output,Output\nx.vtq,y.vtq\n", 'series.csv:1: the header has a second output '
             'column, "Output".'),
            (b"output,Li\nx.vtq,1\n", 'series.csv:1: column "Li": there is no party '
             '"Li"'),
            (b"output,Lib\nx.vtq,1,2\n", "series.csv:2: the row has 3 cells where the header "
             "has 2."),
            (b"output,Lib\nx.vtq\n", "series.csv:2: the row has 1 cell where the header has 2."),
            (b"output,Lib\n,1\n", 'series.csv:2: column "output" is empty: each row names the '
             "file it writes."),
            (b"output,Lib\nx.vtq,1.5\n", "series.csv:2: column \"Lib\": '1.5' is not a valid "
             "integer value."),
            (b"output,Lib\nx.vtq,-1\n", "series.csv:2: column \"Lib\": a share is a whole "
             "number from 0, not -1."),
            # A blank line is skipped but counted, as a spreadsheet shows it.
            (b"\r\noutput\tLib\r\n\r\nx.vtq\t1.5\r\n", "series.csv:4: column \"Lib\": '1.5' is "
             "not a valid integer value."),
            # A quoted line end is part of its cell, not the end of the row.
            (b'output,Lib\nx.vtq,"2\r\n"\ny.vtq,3\n', "series.csv:2: column \"Lib\": '2\r\n' "
             "is not a valid integer value."),
            (b"output\ndata/new.txt\n", f'{row2} "data/new.txt": it is new.txt'),
            (b"output\ndata/backup/ridings_data.vtq\n",
             f'{row2} "data/backup/ridings_data.vtq": it is the source data file'),
            (b"output\nnowhere/x.vtq\n", f'{row2} "nowhere/x.vtq": there is no folder'),
            (b"output\nseries.csv\n", 'series.csv:2: its output "series.csv" is the scenario '
             "file itself."),
            (b"output\nx.vtq\n./x.vtq\n", 'series.csv:3: its output "./x.vtq" is also row 2\'s: '
             "each row writes a file of its own."),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                self.write_scenarios(text)
                before = self.files()
                done = self.run_program("rescale", "data", "--scenarios", "series.csv")
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                self.assertTrue(done.stderr.decode().startswith(f"{TITLE}: {message}"),
                                done.stderr)
                self.assertEqual(self.files(), before)
        for words, message in [
                (["--scenarios", "none.csv"], 'cannot read the scenarios '
                 '"none.csv": there is no such file.'),
                (["--scenarios", "series.csv", "--share", "Lib=1"],
                 "--scenarios gives every row's shares and output; it does not go with --share "
                 "or --output.")]:
            with self.subTest(words=words):
                done = self.run_program("rescale", "data", *words)
                self.assertEqual((done.returncode, done.stderr.decode()),
                                 (2, f"{TITLE}: {message}\n"))

    def test_a_failed_pass_names_its_file_and_the_systems_reason_with_status_1(self):
        source = os.path.join(self.data, "backup", "ridings_data.vtq")
        # A backup folder without its data file, then no backup folder at all: the error box's
        # text, after the file the run looked for.
        done = self.run_program("shares", "data")
        self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                         (1, b"", f'{TITLE}: cannot read "{source}": File not found. (No such '
                                  "file or directory)\n"))
        os.rmdir(os.path.join(self.data, "backup"))
        done = self.run_program("shares", "data")
        self.assertEqual((done.returncode, done.stderr.decode()),
                         (1, f'{TITLE}: cannot read "{source}": Invalid filename. (No such file '
                             "or directory)\n"))
        self.assertEqual(self.files(), [])

    def test_a_folder_an_ordinary_user_may_not_write_is_named_with_the_reason(self):
        self.write_source(b"Liberal\r\n100\r\n")
        os.chmod(self.folder, 0o755)
        os.chmod(self.data, 0o555)  # readable by all, writable by no ordinary user
        self.addCleanup(os.chmod, self.data, 0o755)
        # As the user the tests run as, or as nobody where they run as root, whom nothing stops:
        # a copy of the program where nobody may run it (a checkout may be closed to others),
        # and no leak suppressions it could not read.
        program = os.path.join(self.folder, os.path.basename(OPTIONS.app))
        shutil.copy(OPTIONS.app, program)
        as_ordinary_user = {"user": "nobody"} if os.geteuid() == 0 else {}
        environment = {name: value for name, value in NO_DISPLAY.items()
                       if name != "LSAN_OPTIONS"}
        done = subprocess.run([program, "shares", "data"], cwd=self.folder,
                              env=dict(environment, ASAN_OPTIONS="detect_leaks=0"),
                              capture_output=True, timeout=60, check=False, **as_ordinary_user)
        new_txt = os.path.join(self.data, "new.txt")
        self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                         (1, b"", f'{TITLE}: cannot write "{new_txt}": File access denied. '
                                  "(Permission denied)\n"))
        self.assertEqual(self.files(), ["data/backup/ridings_data.vtq",
                                        os.path.basename(OPTIONS.app)])

    def test_standard_output_is_checked_at_exit(self):
        source = generated_source(7)
        self.write_source(source)
        working_copy = oracle.compact(source)
        ratios = [oracle.ratio(share, 4000 if party == 0 else share)
                  for party, share in enumerate(oracle.shares(working_copy))]
        full = "write error: No space left on device"
        closed = "write error: Bad file descriptor"
        for words, stdout, reason in [
                (["shares", "data"], "/dev/full", full),
                (["rescale", "data", "--share", "Lib=4000"], "/dev/full", full),
                (["--help"], "/dev/full", full),
                (["--version"], None, closed),
                (["rescale", "data", "--share", "Lib=4000"], None, closed)]:
            with self.subTest(words=words, stdout=stdout):
                for name in ("new.txt", "ridings_data.vtq"):
                    if os.path.exists(os.path.join(self.data, name)):
                        os.remove(os.path.join(self.data, name))
                # A standard output the program is started without: closed by the shell.
                command = ([OPTIONS.app, *words] if stdout else
                           ["sh", "-c", 'exec "$0" "$@" >&-', OPTIONS.app, *words])
                with open(stdout or os.devnull, "wb") as output:
                    done = subprocess.run(command, cwd=self.folder, env=NO_DISPLAY,
                                          stdout=output, stderr=subprocess.PIPE, timeout=60,
                                          check=False)
                self.assertEqual((done.returncode, without_shares_warnings(done.stderr)),
                                 (1, f"{TITLE}: {reason}\n"))
                if words[0] != "rescale":
                    continue
                # The files were written whole before the ratio lines were lost.
                self.assertEqual(self.read("new.txt"), working_copy)
                self.assertEqual(self.read("ridings_data.vtq"),
                                 oracle.rescale(working_copy, ratios))

    def test_a_reader_that_has_gone_ends_the_run_as_it_ends_any_tool(self):
        source = generated_source(8)
        self.write_source(source)
        working_copy = oracle.compact(source)
        ratios = [oracle.ratio(share, 4000 if party == 0 else share)
                  for party, share in enumerate(oracle.shares(working_copy))]
        # The reader is gone before the program writes its first ratio line.
        program = subprocess.Popen([OPTIONS.app, "rescale", "data", "--share", "Lib=4000"],
                                   cwd=self.folder, env=NO_DISPLAY, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        program.stdout.close()
        errors = program.stderr.read()
        program.stderr.close()
        self.assertEqual((program.wait(timeout=60), errors), (-signal.SIGPIPE, b""))
        self.assertEqual(self.read("ridings_data.vtq"), oracle.rescale(working_copy, ratios))

    def test_a_scripted_run_the_help_and_the_version_load_no_toolkit(self):
        needed = subprocess.run(["readelf", "-d", OPTIONS.app], capture_output=True, text=True,
                                check=True).stdout
        self.assertIn("(NEEDED)", needed)
        self.assertNotIn("libQt", needed)
        self.write_source(b"Liberal\r\n100\r\n")
        for words in (["--help"], ["--version"], ["shares", "data"],
                      ["rescale", "data", "--share", "Lib=5000"]):
            with self.subTest(words=words):
                done = subprocess.run([OPTIONS.app, *words], cwd=self.folder,
                                      env=dict(NO_DISPLAY, LD_DEBUG="libs"), capture_output=True,
                                      timeout=60, check=False)
                self.assertEqual(done.returncode, 0, done.stderr)
                loaded = re.findall(rb"calling init: (\S+)", done.stderr)
                self.assertTrue(loaded, done.stderr)
                self.assertFalse([name for name in loaded if b"libQt" in name], loaded)

    def test_without_its_window_program_the_window_is_refused_with_its_name(self):
        # The program alone, away from the private folder its window program is installed in.
        alone = os.path.join(self.folder, "bin")
        os.makedirs(alone)
        shutil.copy(OPTIONS.app, alone)
        program = os.path.join(alone, os.path.basename(OPTIONS.app))
        done = subprocess.run([program, "data"], cwd=self.folder, env=NO_DISPLAY,
                              capture_output=True, timeout=60, check=False)
        window = os.path.join(self.folder, "libexec", "datachanger", "datachanger")
        self.assertEqual((done.returncode, done.stderr.decode()),
                         (1, f'{TITLE}: cannot start the window program "{window}": No such file '
                             "or directory\n"))
        # Its commands need no window program.
        self.write_source(b"Liberal\r\n100\r\n")
        self.assertEqual(subprocess.run([program, "shares", "data"], cwd=self.folder,
                                        env=NO_DISPLAY, capture_output=True, timeout=60,
                                        check=False).returncode, 0)

    def test_help2man_makes_a_manual_page_that_names_the_program(self):
        version = self.run_program("--version").stdout.decode().splitlines()[0].split()[-1]
        done = subprocess.run(["help2man", "--no-info", OPTIONS.app], env=NO_DISPLAY,
                              capture_output=True, text=True, timeout=60, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        page = done.stdout.splitlines()
        self.assertEqual(page[page.index(".SH NAME") + 1],
                         f"datachanger \\- manual page for datachanger {version}")

    def test_the_window_without_a_display_says_so_in_one_line_with_status_2(self):
        self.write_source(b"Liberal\r\n100\r\n")
        before = self.files()
        for words in ([], ["data"]):
            with self.subTest(words=words):
                done = self.run_program(*words)
                self.assertEqual((done.returncode, done.stdout, done.stderr.decode()),
                                 (2, b"", f"{TITLE}: the window needs a display, and there is "
                                  "none (no DISPLAY or WAYLAND_DISPLAY); datachanger --help "
                                  "lists the commands that need none.\n"))
                self.assertEqual(self.files(), before)

    def test_an_options_value_is_the_next_word_whatever_it_starts_with(self):
        self.write_source(b"Liberal\r\n100\r\nGreen\r\n100\r\n")
        done = self.run_program("rescale", "data", "--output", "-v", "--share", "Lib=2500")
        self.assertEqual((done.returncode, without_shares_warnings(done.stderr)), (0, ""))
        self.assertEqual(done.stdout.decode().splitlines()[0], "Lib\t0.5")
        with open(os.path.join(self.folder, "-v"), "rb") as f:
            self.assertEqual(f.read(), b"Liberal\r\n50\r\nGreen\r\n100\r\n")

    def test_the_source_data_file_may_name_its_folder(self):
        self.write_source(b"Liberal\r\n100\r\n")
        done = self.run_program("shares", os.path.join("data", "backup", "ridings_data.vtq"))
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertTrue(done.stdout.startswith(b"Lib\t10000\n"), done.stdout)

    def test_a_folder_named_as_a_command_is_reached_as_a_path(self):
        self.write_source(b"Liberal\r\n100\r\n")
        shutil.move(self.data, os.path.join(self.folder, "shares"))
        for words in (["shares", "./shares"], ["shares", "--", "shares"]):
            with self.subTest(words=words):
                done = self.run_program(*words)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(b"Lib\t"), done.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    args, rest = parser.parse_known_args()
    OPTIONS.app = os.path.abspath(args.app)
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
