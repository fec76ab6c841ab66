#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh build
# The suite's files of the build (the program's help, the library's messages) are found
# along TDIR; a TDIR already set is searched after them.
export TDIR="$PWD/build/data${TDIR:+;$TDIR}"
if [ -x build/app/quondel ]; then
  exec build/app/quondel "$@"
fi
exec build/tools/quondelctl/quondelctl "${@:---help}"
