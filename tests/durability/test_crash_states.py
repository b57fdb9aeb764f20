"""The power-cut model (crash_states.py) on small recordings made by hand: the states it must
build after a cut, and those it must never build.

    python3 test_crash_states.py
"""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no compiled copy of the module in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_states  # noqa: E402

FILE = (0o644, 0, 0)
FOLDER = (0o755, 0, 0)


def recording(files, requests):
    """A recording of a root folder holding `files` ({name: bytes}, inodes from 2 on), then
    `requests`."""
    initial = {1: ("dir", {name.encode(): 2 + i for i, name in enumerate(files)}, FOLDER)}
    for i, data in enumerate(files.values()):
        initial[2 + i] = ("file", data, FILE)
    return {"initial": initial, "requests": requests}


def states_at_the_end(made):
    """The cuts after the last request of the recording."""
    return [cut for cut in crash_states.cuts(made) if cut.after == cut.of]


def trees(cuts):
    return [cut.tree for cut in cuts]


class CrashStatesTest(unittest.TestCase):
    def test_one_file_whole_and_another_with_none_of_its_writes(self):
        made = recording({}, [("create", 1, b"a", 2, FILE), ("write", 2, 0, b"A" * 1000),
                              ("create", 1, b"b", 3, FILE), ("write", 3, 0, b"B" * 1000)])
        self.assertIn({"a": b"A" * 1000, "b": b""}, trees(states_at_the_end(made)))
        self.assertIn({"a": b"", "b": b"B" * 1000}, trees(states_at_the_end(made)))

    def test_the_second_write_without_the_first(self):
        made = recording({"f": b"x" * 2048}, [("write", 2, 0, b"1" * 1024),
                                              ("write", 2, 1024, b"2" * 1024)])
        found = trees(states_at_the_end(made))
        self.assertIn({"f": b"x" * 1024 + b"2" * 1024}, found)
        self.assertIn({"f": b"1" * 1024 + b"x" * 1024}, found)

    def test_a_write_torn_at_a_sector_boundary(self):
        made = recording({"f": b"x" * 4096}, [("write", 2, 0, b"n" * 2048)])
        self.assertIn({"f": b"n" * 1024 + b"x" * 3072}, trees(states_at_the_end(made)))

    def test_a_size_grown_without_its_data(self):
        made = recording({"f": b"old"}, [("write", 2, 3, b"N" * 1000)])
        found = [tree["f"] for tree in trees(states_at_the_end(made))]
        self.assertIn(b"old" + bytes(1000), found)
        grown = [data for data in found if len(data) == 1003 and data[3:] != bytes(1000)
                 and b"N" not in data]
        self.assertTrue(grown, "no state with other bytes past the old end")

    def test_a_folder_keeps_any_subset_of_its_name_changes(self):
        made = recording({}, [("create", 1, b"a", 2, FILE), ("create", 1, b"b", 3, FILE)])
        found = trees(states_at_the_end(made))
        self.assertIn({"b": b""}, found)
        self.assertIn({"a": b""}, found)
        self.assertIn({}, found)

    def test_a_rename_is_kept_only_with_the_creation_of_what_it_renames(self):
        made = recording({"target": b"old"}, [
            ("create", 1, b"t", 3, FILE), ("write", 3, 0, b"new"), ("fsync", 3),
            ("rename", 1, b"t", 1, b"target")])
        cuts = states_at_the_end(made)
        self.assertEqual(sorted(sorted(tree.items()) for tree in trees(cuts)), sorted([
            [("target", b"old")], [("t", b"new"), ("target", b"old")], [("target", b"new")]]))
        descriptions = [choice.description for cut in cuts for _, choice in cut.choices]
        self.assertNotIn("name changes 2 of 2", descriptions)

    def test_what_was_flushed_is_in_every_state(self):
        made = recording({"f": b""}, [("write", 2, 0, b"kept"), ("fsync", 2),
                                      ("write", 2, 4, b" maybe")])
        self.assertEqual({tree["f"][:4] for tree in trees(states_at_the_end(made))}, {b"kept"})

    def test_a_mode_is_kept_or_lost_until_the_file_is_flushed(self):
        changed = [("setattr", 2, {"mode": 0o600})]
        before = states_at_the_end(recording({"f": b"x"}, changed))
        self.assertEqual({cut.attributes["f"] for cut in before}, {FILE, (0o600, 0, 0)})
        after = states_at_the_end(recording({"f": b"x"}, changed + [("fsync", 2)]))
        self.assertEqual({cut.attributes["f"] for cut in after}, {(0o600, 0, 0)})

    def test_requests_naming_a_watched_path_are_found(self):
        made = recording({"backup": b"source", "other": b""}, [
            ("open", 3), ("open", 2), ("setattr", 2, {"size": 0}), ("fsync", 3)])
        self.assertEqual(crash_states.requests_naming(made, ["backup"]), [
            "request 2: open for writing of backup", "request 3: setattr {'size': 0} of backup"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
