#!/usr/bin/env bash
# Renders the main window with a sample project under Xvfb to docs/screenshot.png.
#   tools/screenshot.sh [BUILD_DIR] [OUTPUT]
# The sample project lives where a user's would (/home/ann/designs/alu, the suite's
# libraries under /opt/tarnwick): inside a private mount namespace with empty file systems
# over /home and /opt, so nothing on the machine is touched. Where such a namespace cannot
# be made, the sample lives in a temporary directory instead. The program runs on a
# session bus of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
output="$(realpath -m "${2:-$root/docs/screenshot.png}")"

if [ "${QUONDEL_SCREENSHOT_INSIDE:-}" = "" ]; then
  cmake --build "$build" --target quondel-screenshot quondelctl quondel_resources >/dev/null
  mkdir -p "$(dirname "$output")"
  if unshare -rm true 2>/dev/null; then
    QUONDEL_SCREENSHOT_INSIDE=namespace exec unshare -rm "$0" "$build" "$output"
  fi
  QUONDEL_SCREENSHOT_INSIDE=temporary exec "$0" "$build" "$output"
fi

if [ "$QUONDEL_SCREENSHOT_INSIDE" = namespace ]; then
  mount -t tmpfs none /home
  mount -t tmpfs none /opt
  home=/home/ann suite=/opt/tarnwick
else
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  home="$scratch/home/ann" suite="$scratch/opt/tarnwick"
fi
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_RUNTIME_DIR="$(mktemp -d)" TDIR=""
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && chmod 700 "$XDG_RUNTIME_DIR"

# A project with one library of every kind, and one whose directory is gone.
p="$home/designs/alu"
mkdir -p "$p" "$suite/lib/std/sym" "$home/libs/mine" "$suite/fpga/xc4000"
touch "$suite/fpga/xc4000/sym.lib"
printf 'dir [p] %s\n' "$p" >"$p/plotvane.ini"
ctl="$build/tools/quondelctl/quondelctl"
"$ctl" new "$p/alu.kpj" --primary "$p" >/dev/null
"$ctl" add "$p/alu.kpj" "$p" --type p >/dev/null
"$ctl" add "$p/alu.kpj" "$suite/lib/std" --alias std >/dev/null
"$ctl" add "$p/alu.kpj" "$home/libs/mine" --alias mine --type w >/dev/null
"$ctl" add "$p/alu.kpj" "$suite/fpga/xc4000" --alias xc4000 --type rm >/dev/null
"$ctl" add "$p/alu.kpj" "$home/libs/old" --alias old >/dev/null

# Two libraries that hold the same symbols, for the search order's effect line.
if [ "${QUONDEL_SCREENSHOT_DIALOG:-}" = libraries-effect ]; then
  mkdir -p "$home/libs/mine/sym"
  touch "$suite/lib/std/sym/res.sym" "$suite/lib/std/sym/opamp.sym" "$suite/lib/std/sym/cap.sym" \
    "$home/libs/mine/sym/res.sym" "$home/libs/mine/sym/opamp.sym"
fi
# The suite's libs.lst with an installed vendor and one that is not.
if [ "${QUONDEL_SCREENSHOT_DIALOG:-}" = fpga ]; then
  mkdir -p "$suite/xilinx/lib/xc4000" "$suite/xilinx/lib/prims"
  printf '%s\n' "FPGA vendor libraries" "#define Xilinx XILINX" "name XC4000" "/lib/xc4000 xc4000" \
    "/lib/prims (prims)" "name XC9500" "/lib/xc9500 xc9500" "#define Altera ALTERA" "name MAX7000" \
    "/lib/max7000 max7000" "#define Lucent LUCENT" "name ORCA" "/lib/orca orca" \
    "#define Actel ACTEL" "name A54SX" "/lib/a54sx a54sx" >"$suite/libs.lst"
  export TDIR="$suite" XILINX="$suite/xilinx"
  unset ALTERA LUCENT ACTEL
fi
# The wizard's FPGA page lists the suite's libs.lst: one vendor installed, one not.
case "${QUONDEL_SCREENSHOT_DIALOG:-}" in
  wizard-*)
    mkdir -p "$suite/fpga/xc4000/lib/prims"
    printf '#define Xilinx XILINX\nname XC4000\n/fpga/xc4000 xc4000\n/fpga/xc4000/lib/prims (prims)\n' \
      >"$suite/libs.lst"
    printf '#define Actel ACTEL\nname ACT3\n/lib/act3 act3\n' >>"$suite/libs.lst"
    export TDIR="$suite" XILINX="$suite"
    unset ACTEL
    ;;
esac

# QUONDEL_SCREENSHOT_SUITE=sample: the sample suite (data/suite) installed as the suite,
# with its vendors, as tools/run.sh sets it up (the pictures of the program's help).
if [ "${QUONDEL_SCREENSHOT_SUITE:-}" = sample ]; then
  cp -R "$root/data/suite/." "$suite/"
  export TDIR="$suite" VELLANOR="$suite/vendors/vellanor" QUASTREL="$suite/vendors/quastrel"
fi
# The tutorial wizard lists the suite's catalogue: a working copy in the user's home and
# two installed tutorials below the Tutor directory.
case "${QUONDEL_SCREENSHOT_DIALOG:-}" in
  tutorial-*)
    mkdir -p "$suite/latest" "$suite/Tutor/filters/sch" "$suite/Tutor/counter" "$home/tutorials/filters"
    touch "$suite/Tutor/filters/filters.kpj" "$suite/Tutor/filters/sch/page1.sch" "$suite/Tutor/counter/counter.kpj"
    printf '%s\n' "[Installed]" "Project1=filters" "Title1=Designing a filter bank" "Location1=filters" \
      "Product1=Plotvane" "Project2=counter" "Title2=A synchronous counter" "Location2=counter" \
      "Product2=Plotvane" "[Working]" "Project1=filters" "Title1=Designing a filter bank" \
      "Location1=$home/tutorials/filters" "Product1=Plotvane" >"$suite/latest/tutors.ini"
    export TDIR="$suite/latest"
    ;;
esac

# Two libraries that share a symbol name, for the names under the tree's rows.
if [ "${QUONDEL_SCREENSHOT_DIALOG:-}" = names ]; then
  mkdir -p "$home/libs/mine/sym" "$home/libs/mine/sch"
  touch "$suite/lib/std/sym/res.sym" "$suite/lib/std/sym/cap.sym" "$suite/lib/std/sym/nand2.sym" \
    "$home/libs/mine/sym/RES.sym" "$home/libs/mine/sym/opamp.sym" "$home/libs/mine/sch/filter.sch"
fi

cd "$p"
xvfb-run -a -s "-screen 0 1024x768x24" \
  dbus-run-session -- "$build/app/quondel-screenshot" "$output" "$p/alu.kpj" \
  2> >(grep -v "fd limit" >&2)
rm -rf "$XDG_RUNTIME_DIR"
echo "wrote $output"
