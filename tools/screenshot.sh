#!/usr/bin/env bash
# Renders the main window with a sample project under Xvfb to docs/screenshot.png.
#   tools/screenshot.sh [BUILD_DIR] [OUTPUT]
# The sample project, its libraries and the settings live in a temporary directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
output="${2:-$root/docs/screenshot.png}"
cmake --build "$build" --target quondel-screenshot quondelctl quondel_resources >/dev/null

# Inside the build directory, so that the paths in the picture read plainly.
work="$build/screenshot-sample"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" TDIR=""
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A project with one library of every kind, and one whose directory is gone.
p="$work/designs/alu"
mkdir -p "$p" "$work/libs/std/sym" "$work/libs/mine" "$work/libs/xc4000"
touch "$work/libs/xc4000/sym.lib"
printf 'dir [p] %s\n' "$p" >"$p/plotvane.ini"
ctl="$build/tools/quondelctl/quondelctl"
"$ctl" new "$p/alu.kpj" --primary "$p" >/dev/null
"$ctl" add "$p/alu.kpj" "$p" --type p >/dev/null
"$ctl" add "$p/alu.kpj" "$work/libs/std" --alias std >/dev/null
"$ctl" add "$p/alu.kpj" "$work/libs/mine" --alias mine --type w >/dev/null
"$ctl" add "$p/alu.kpj" "$work/libs/xc4000" --alias xc4000 --type rm >/dev/null
"$ctl" add "$p/alu.kpj" "$work/libs/old" --alias old >/dev/null

mkdir -p "$(dirname "$output")"
cd "$p"
xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/quondel-screenshot" "$output" "$p/alu.kpj"
echo "wrote $output"
