#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as the first argument);
# further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir"
