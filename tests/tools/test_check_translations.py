#!/usr/bin/env python3
"""tools/check-translations.py on small trees made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-translations.py")

HEADER = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="de_DE">\n'


def entry(context, source, translation):
    return (f"<context>\n    <name>{context}</name>\n    <message>\n        <source>{source}</source>\n"
            f"        <translation>{translation}</translation>\n    </message>\n</context>\n")


class CheckTranslations(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.ts = os.path.join(self.root, "de.ts")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def source(self, context, text):
        self.write("project/messages.h",
                   f'inline constexpr MessageId kHello{{"{context}", QT_TRANSLATE_NOOP("{context}", "{text}")}};\n')

    def check(self, *extra):
        result = subprocess.run([sys.executable, SCRIPT, "--root", self.root, "--ts", self.ts, *extra],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return result.returncode, result.stderr

    def test_a_translated_text_passes(self):
        self.source("Project", "Hello %s")
        self.write("de.ts", HEADER + entry("Project", "Hello %s", "Hallo %s") + "</TS>\n")
        self.assertEqual(self.check(), (0, ""))

    def test_a_text_without_german_fails_and_is_named(self):
        self.source("Project", "Hello %s")
        self.write("de.ts", HEADER + "</TS>\n")
        code, said = self.check()
        self.assertEqual(code, 1)
        self.assertIn("[Project] 'Hello %s'", said)

    def test_a_text_translated_in_another_context_only_fails(self):
        self.source("Project", "Hello %s")
        self.write("de.ts", HEADER + entry("Messages", "Hello %s", "Hallo %s") + "</TS>\n")
        code, said = self.check()
        self.assertEqual(code, 1)
        self.assertIn("[Project] 'Hello %s'", said)

    def test_a_reworded_text_fails(self):
        self.source("Project", "Hello, %s")
        self.write("de.ts", HEADER + entry("Project", "Hello %s", "Hallo %s") + "</TS>\n")
        self.assertEqual(self.check()[0], 1)

    def test_exact_fails_on_a_file_lupdate_would_change_and_passes_after_update(self):
        self.source("Project", "Hello %s")
        self.write("de.ts", HEADER + entry("Project", "Hello %s", "Hallo %s") + entry("Old", "Gone", "Weg") + "</TS>\n")
        code, said = self.check("--exact")
        self.assertEqual(code, 1)
        self.assertIn("not what lupdate makes", said)
        self.assertEqual(self.check("--update")[0], 0)
        # lupdate keeps the entry no source marks, as obsolete: still not a clean file.
        code, said = self.check("--exact")
        self.assertEqual(code, 1)
        self.assertIn("obsolete entry [Old] 'Gone'", said)
        self.assertNotIn("not what lupdate makes", said)

    def test_exact_passes_on_the_file_lupdate_makes(self):
        self.source("Project", "Hello %s")
        self.write("de.ts", HEADER + "</TS>\n")
        self.check("--update")
        with open(self.ts, encoding="utf-8") as f:
            made = f.read()
        self.write("de.ts", made.replace('<translation type="unfinished"></translation>', "<translation>Hallo %s</translation>"))
        self.assertEqual(self.check("--exact"), (0, ""))


if __name__ == "__main__":
    unittest.main()
