#!/usr/bin/env python3
"""tools/check-include-cycles.py on small trees made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-include-cycles.py")


class IncludeCycles(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, *includes):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write("#pragma once\n" + "".join(f'#include "{name}"\n' for name in includes))

    def allow(self, *lines):
        self.write_text("tools/include-cycles.allow", "# known cycles\n" + "".join(line + "\n" for line in lines))

    def write_text(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, SCRIPT, "--root", self.root], capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_one_way_includes_pass(self):
        self.write("project/a.h", "project/b.h", "kvlib/kvstr.h")
        self.write("project/a.cpp", "project/a.h", "<vector>")
        self.write("project/b.h")
        self.write("app/x.cpp", "automation/y.h", "project/a.h")
        self.write("automation/y.h", "project/b.h")
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_cycle_through_a_source_file_fails_with_its_chain(self):
        # a.cpp's include belongs to the unit a (a.h + a.cpp).
        self.write("project/a.h")
        self.write("project/a.cpp", "project/a.h", "project/b.h")
        self.write("project/b.h", "project/a.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: project/a.h -> project/b.h -> project/a.h", out)
        self.assertIn("project/a.cpp includes project/b.h", out)
        self.assertIn("project/b.h includes project/a.h", out)

    def test_include_beside_the_file_is_resolved(self):
        self.write("project/a.h", "b.h")
        self.write("project/b.h", "a.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: project/a.h -> project/b.h -> project/a.h", out)

    def test_every_cycle_of_a_tangle_is_listed(self):
        self.write("project/a.h", "project/b.h", "project/c.h")
        self.write("project/b.h", "project/a.h")
        self.write("project/c.h", "project/a.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: project/a.h -> project/b.h -> project/a.h", out)
        self.assertIn("include cycle: project/a.h -> project/c.h -> project/a.h", out)

    def test_file_cycle_across_app_and_automation_fails(self):
        self.write("app/x.h", "automation/y.h")
        self.write("automation/y.h", "app/x.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: app/x.h -> automation/y.h -> app/x.h", out)

    def test_directories_including_each_other_fail_without_a_file_cycle(self):
        self.write("app/x.h", "automation/y.h")
        self.write("app/z.h")
        self.write("automation/y.h")
        self.write("automation/w.cpp", "app/z.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: app/ -> automation/ -> app/", out)
        self.assertIn("automation/w.cpp includes app/z.h", out)

    def test_a_cycle_anywhere_in_the_tree_fails(self):
        # (files with their includes, the chain the check must print)
        cases = [
            ({"view/a.h": ["view/b.h"], "view/b.h": ["view/a.h"]},
             "view/a.h -> view/b.h -> view/a.h"),
            # A sheet whose source includes its pages, and pages whose sources include the sheet.
            ({"wizard/sheet.h": [], "wizard/sheet.cpp": ["wizard/sheet.h", "wizard/page.h"],
              "wizard/page.h": [], "wizard/page.cpp": ["wizard/page.h", "wizard/sheet.h"]},
             "wizard/page.h -> wizard/sheet.h -> wizard/page.h"),
            ({"tools/ctl/check.h": [], "tools/ctl/check.cpp": ["tools/ctl/commands.h"],
              "tools/ctl/commands.h": [], "tools/ctl/commands.cpp": ["tools/ctl/check.h"]},
             "tools/ctl/check.h -> tools/ctl/commands.h -> tools/ctl/check.h"),
            # Across directories, through a name resolved beside the including file.
            ({"framework/core/x.h": ["y.h"], "framework/core/y.cpp": ["libedit/z.h"],
              "framework/core/y.h": [], "libedit/z.h": ["framework/core/x.h"]},
             "framework/core/x.h -> framework/core/y.h -> libedit/z.h -> framework/core/x.h"),
            ({"a.h": ["tests/b.h"], "tests/b.h": ["a.h"]}, "a.h -> tests/b.h -> a.h"),
        ]
        for files, chain in cases:
            with self.subTest(chain=chain), tempfile.TemporaryDirectory() as root:
                self.root = root
                for path, includes in files.items():
                    self.write(path, *includes)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn("include cycle: " + chain + "\n", out)

    def test_build_and_hidden_folders_are_not_read(self):
        self.write("build/project/a.h", "project/b.h")
        self.write("build-debug/project/b.h", "project/a.h")
        self.write(".git/project/b.h", "project/a.h")
        self.write("project/a.h", "project/b.h")
        self.write("project/b.h")
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_allowed_cycle_passes(self):
        self.write("project/a.h", "project/b.h")
        self.write("project/b.h", "project/a.h")
        self.allow("project/a.h -> project/b.h -> project/a.h  # the document and its file")
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("1 allowed", out)

    def test_cycle_not_on_the_list_fails_beside_allowed_ones(self):
        self.write("project/a.h", "project/b.h", "project/c.h")
        self.write("project/b.h", "project/a.h")
        self.write("project/c.h", "project/a.h")
        self.allow("project/a.h -> project/b.h -> project/a.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include cycle: project/a.h -> project/c.h -> project/a.h", out)
        self.assertNotIn("include cycle: project/a.h -> project/b.h", out)

    def test_allowed_cycle_that_is_gone_names_the_line_to_delete(self):
        self.write("project/a.h", "project/b.h")
        self.write("project/b.h")
        self.allow("project/a.h -> project/b.h -> project/a.h")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("include-cycles.allow:2: the cycle project/a.h -> project/b.h -> project/a.h no longer exists: delete this line", out)


if __name__ == "__main__":
    unittest.main()
