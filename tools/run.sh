#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh build
# The suite's files of the build (the program's help, the library's messages) are found
# along TDIR; then the suite installation named by a TDIR already set, or else the sample
# suite in data/suite (the plotvane.ini template), so that a first Save works.
export TDIR="$PWD/build/data;${TDIR:-$PWD/data/suite}"
# The command-line tool, the stand-in editor and the archiver (which the Archive command
# starts from PATH), by name.
export PATH="$PWD/build/tools/quondelctl:$PWD/build/tools/plotvane-sim:$PWD/build/app:$PATH"
if [ -x build/app/quondel ]; then
  exec build/app/quondel "$@"
fi
exec build/tools/quondelctl/quondelctl "${@:---help}"
