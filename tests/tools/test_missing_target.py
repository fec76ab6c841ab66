#!/usr/bin/env python3
"""A tree with a piece missing does not configure: the program, a library or a tool that the
programs and tests name is required, so its absence fails the build instead of quietly
leaving out the tests that need it.

argv: CMAKE SOURCE_DIR. Each case configures a copy of the tree (without build folders)
with one piece taken away, and expects CMake to fail naming it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE, SOURCE = None, None


def blank(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# emptied by the test\n")


def drop_line(text_path, needle):
    with open(text_path, encoding="utf-8") as f:
        lines = f.readlines()
    kept = [line for line in lines if needle not in line]
    if len(kept) == len(lines):
        raise AssertionError(f"{text_path} has no line with {needle!r}")
    with open(text_path, "w", encoding="utf-8") as f:
        f.writelines(kept)


# (what is taken away, how, a text CMake's error must hold)
CASES = [
    ("the program's main", lambda root: os.remove(os.path.join(root, "app/main.cpp")), "main.cpp"),
    ("the view library", lambda root: blank(os.path.join(root, "view/CMakeLists.txt")), "view"),
    ("archive.exe", lambda root: drop_line(os.path.join(root, "tools/archive/CMakeLists.txt"), "archive_exe"),
     "archive_exe"),
    ("quondelctl", lambda root: blank(os.path.join(root, "tools/quondelctl/CMakeLists.txt")), "quondelctl"),
]


def ignore_builds(folder, names):
    return [n for n in names if n.startswith(".") or (folder == SOURCE and n.startswith("build"))]


class MissingTarget(unittest.TestCase):
    def test_the_whole_tree_configures(self):
        with tempfile.TemporaryDirectory() as work:
            self.assertEqual(self.configure(work, None).returncode, 0)

    def test_a_missing_piece_fails_the_configuration(self):
        for name, take_away, named in CASES:
            with self.subTest(missing=name), tempfile.TemporaryDirectory() as work:
                done = self.configure(work, take_away)
                self.assertNotEqual(done.returncode, 0, f"configured without {name}")
                self.assertIn("CMake Error", done.stderr)
                self.assertIn(named, done.stderr)

    def configure(self, work, take_away):
        root = os.path.join(work, "tree")
        shutil.copytree(SOURCE, root, ignore=ignore_builds)
        if take_away:
            take_away(root)
        return subprocess.run([CMAKE, "-S", root, "-B", os.path.join(work, "build"), "-DQUONDEL_BENCH=OFF"],
                              capture_output=True, text=True, timeout=120)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    CMAKE, SOURCE = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1])
