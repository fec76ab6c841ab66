#!/usr/bin/env python3
"""Every parameterised case shows by a name in the test lists (which CTest takes its test
names from): none is printed as the raw bytes of its parameter, which carry heap addresses
and change from run to run."""

import re
import subprocess
import sys

RAW = re.compile(r"GetParam\(\) = \d+-byte object <")


def main(programs):
    raw = []
    for program in programs:
        listed = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=60)
        if listed.returncode != 0:
            print(f"FAIL: {program} --gtest_list_tests ended with status {listed.returncode}\n{listed.stderr}")
            return 1
        raw += [f"{program}: {line.strip()}" for line in listed.stdout.splitlines() if RAW.search(line)]
    if raw:
        print("FAIL: cases printed as raw bytes (give the parameter a PrintTo):\n" + "\n".join(raw))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
