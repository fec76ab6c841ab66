#!/usr/bin/env bash
# Runs one end-to-end test script with a Python that has pyatspi (the system's python3 when
# another python3 comes first on PATH); without one the test is skipped (status 77).
set -u
script=$1
shift
for python in /usr/bin/python3 python3; do
  if command -v "$python" >/dev/null 2>&1 && "$python" -c 'import pyatspi' 2>/dev/null; then
    exec "$python" "$script" "$@"
  fi
done
echo "SKIP: no python3 with the module pyatspi (package python3-pyatspi; tools/setup.sh installs it)"
exit 77
