#!/usr/bin/env python3
"""Checks a translation file against the texts the sources mark for translation.

lupdate runs over the program's source directories into a temporary copy of the file; the
check fails when a text lupdate finds has no finished translation there (a new message, a
message moved to another context, a source text reworded). With --exact it also fails when
the copy differs from the checked-in file, that is when the file is not what lupdate makes,
and when it keeps entries whose text no source marks any more (obsolete ones).

  tools/check-translations.py [--root DIR] [--ts FILE] [--lupdate PATH] [--exact] [--update]

--update writes lupdate's result into the file instead (the way to bring it up to date).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Every directory the program, its tools and its libraries are built from.
SOURCE_DIRS = ["app", "automation", "framework", "libedit", "project", "suite", "tools", "tutorial", "view", "wizard"]


def find_lupdate(given):
    for candidate in ([given] if given else []) + ["lupdate", "/usr/lib/qt6/bin/lupdate"]:
        path = shutil.which(candidate) or (candidate if os.path.isfile(candidate) else None)
        if path:
            return path
    return None


def run_lupdate(lupdate, root, ts):
    dirs = [d for d in SOURCE_DIRS if os.path.isdir(os.path.join(root, d))]
    result = subprocess.run([lupdate, "-silent", "-locations", "none", *dirs, "-ts", ts], cwd=root,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError("lupdate failed:\n" + result.stderr)


def untranslated(ts):
    """(context, source) of every current entry without a finished translation."""
    missing = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("obsolete", "vanished"):
                continue
            text = "".join(translation.itertext()) if translation is not None else ""
            if kind == "unfinished" or not text:
                missing.append((name, message.findtext("source")))
    return missing


def obsolete(ts):
    """(context, source) of every entry no source marks any more."""
    return [(context.findtext("name"), message.findtext("source"))
            for context in ET.parse(ts).getroot().iter("context") for message in context.iter("message")
            if message.find("translation") is not None
            and message.find("translation").get("type") in ("obsolete", "vanished")]


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--ts", default=None)
    parser.add_argument("--lupdate", default=os.environ.get("LUPDATE"))
    parser.add_argument("--exact", action="store_true")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    ts = args.ts or os.path.join(args.root, "data", "translations", "quondel_de.ts")
    lupdate = find_lupdate(args.lupdate)
    if lupdate is None:
        print("lupdate (qt6-l10n-tools) not found", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        run_lupdate(lupdate, args.root, copy)
        failures = [f"no German text for [{context}] {source!r}" for context, source in untranslated(copy)]
        with open(ts, encoding="utf-8") as a, open(copy, encoding="utf-8") as b:
            differs = a.read() != b.read()
        if args.update:
            shutil.copyfile(copy, ts)
        elif args.exact:
            if differs:
                failures.append(f"{ts} is not what lupdate makes from the sources: run {sys.argv[0]} --update")
            failures += [f"obsolete entry [{context}] {source!r}" for context, source in obsolete(copy)]
    for line in failures:
        print(line, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
