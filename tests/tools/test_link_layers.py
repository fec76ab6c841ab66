#!/usr/bin/env python3
"""The link lines of the built programs, as Ninja runs them: the command-line tool and the
archiver link no Qt D-Bus (only the bus layers do), and ksXfer is archived into kvlib, so no
program links a kslib of its own beside it (two libraries that link each other).

argv: NINJA BUILD_DIR AR KVLIB_ARCHIVE. Exit 77 (skipped) when the build is not Ninja's."""

import os
import subprocess
import sys

WITHOUT_DBUS = ("quondelctl", "archive_exe")
PROGRAMS = ("quondel", "quondelctl", "archive_exe", "plotvane-sim")


def link_command(ninja, build, target):
    commands = subprocess.run([ninja, "-C", build, "-t", "commands", target],
                              capture_output=True, text=True, check=True).stdout.splitlines()
    links = [c for c in commands if " -o " in c and " -c " not in c]
    if not links:
        raise AssertionError(f"no link command for {target}")
    return links[-1].split()


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    ninja, build, ar, kvlib = sys.argv[1:]
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        print("skipped: the build directory was not made by Ninja")
        return 77
    failures = []
    for target in PROGRAMS:
        words = link_command(ninja, build, target)
        if target in WITHOUT_DBUS and any("Qt6DBus" in w for w in words):
            failures.append(f"{target} links Qt D-Bus")
        if any(os.path.basename(w) == "libkslib.a" for w in words):
            failures.append(f"{target} links libkslib.a beside libkvlib.a")
    listing = subprocess.run([ar, "t", kvlib], capture_output=True, text=True)
    if listing.returncode != 0:
        failures.append(f"cannot list {kvlib}: {listing.stderr.strip()}")
    elif not any(m.startswith("ksxfer.") for m in listing.stdout.split()):
        failures.append(f"{kvlib} holds no ksxfer object")
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
