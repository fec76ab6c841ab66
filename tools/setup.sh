#!/usr/bin/env bash
# Installs every package the build, the tests, the benchmarks and the Debian package need
# (Debian 12): git, which the build asks for the commit that --version and the About box
# name ("commit unknown" without it); xdg-utils, which opens the help in the desktop's
# browser; Chromium, in which the help's test reads both help pages.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-dev pkg-config
  libxcb1-dev # the first-paint report's round trip to the X server
  libarchive-tools # bsdtar, the baseline of the archiver's benchmark
  git
  locales libc-l10n # the tests make a German locale and read the C library's German texts
  dbus dbus-x11 xvfb xauth libglib2.0-bin python3
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  desktop-file-utils appstream shared-mime-info groff-base dpkg-dev lintian file
  xdg-utils chromium
  strace # a test sees which files quondelctl looks up
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
