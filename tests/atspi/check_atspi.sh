#!/usr/bin/env bash
# Reads the program through AT-SPI, as a screen reader does: its own X
# display and session bus, on which the accessibility bus starts on demand.
# Usage: check_atspi.sh PROGRAM
set -euo pipefail
here=$(dirname "$0")
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 1024x768x24" \
    dbus-run-session -- /usr/bin/python3 "$here/check_atspi.py" "$1"
