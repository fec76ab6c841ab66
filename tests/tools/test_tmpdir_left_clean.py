#!/usr/bin/env python3
"""Test programs clean up after themselves: each program named on the command line runs
with TMPDIR pointing at a fresh, empty directory, which must be empty again when it ends,
death tests (whose children end without running destructors) and programs started in
scratch directories included. A program that fails fails this test too."""

import os
import subprocess
import sys
import tempfile


def main(programs):
    failed = False
    with tempfile.TemporaryDirectory(prefix="quondel-tmpdir-check-") as tmp:
        for program in programs:
            ran = subprocess.run([program], env=dict(os.environ, TMPDIR=tmp), capture_output=True, text=True,
                                 timeout=300)
            left = sorted(os.listdir(tmp))
            name = os.path.basename(program)
            if ran.returncode != 0:
                print(f"FAIL: {name} ended with status {ran.returncode}\n{ran.stdout}{ran.stderr}")
                failed = True
            if left:
                print(f"FAIL: {name} left in TMPDIR: {', '.join(left)}")
                failed = True
            for entry in left:
                subprocess.run(["rm", "-rf", "--", os.path.join(tmp, entry)], check=False)
    if failed:
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
