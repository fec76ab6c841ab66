#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh build
if [ -x build/app/quondel ]; then
  exec build/app/quondel "$@"
fi
exec build/tools/quondelctl/quondelctl "${@:---help}"
