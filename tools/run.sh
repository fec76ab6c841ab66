#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh build
# The suite's files of the build (the program's help, the library's messages) are found
# along TDIR; then the suite installation named by a TDIR already set, or else a working
# copy of the sample suite (data/suite) in build/sample-suite: the plotvane.ini template, libs.lst
# with two FPGA vendors, the tutorials, the old projects to migrate and the Getting
# Started page (twk.html).
if [ -z "${TDIR:-}" ]; then
  tools/sample-suite.sh build/sample-suite >/dev/null
  # The sample vendors' installation roots, unless the user has vendors of their own.
  export VELLANOR="${VELLANOR:-$PWD/build/sample-suite/vendors/vellanor}"
  export QUASTREL="${QUASTREL:-$PWD/build/sample-suite/vendors/quastrel}"
  echo "Sample suite in build/sample-suite: try Project > Migrate Existing Projects with" \
    "build/sample-suite/oldprojects/project.lst, or File > Wizard for a new project." >&2
fi
export TDIR="$PWD/build/data;${TDIR:-$PWD/build/sample-suite}"
# The command-line tool, the stand-in editor and the archiver (which the Archive command
# starts from PATH), by name.
export PATH="$PWD/build/tools/quondelctl:$PWD/build/tools/plotvane-sim:$PWD/build/app:$PATH"
if [ -x build/app/quondel ]; then
  exec build/app/quondel "$@"
fi
exec build/tools/quondelctl/quondelctl "${@:---help}"
