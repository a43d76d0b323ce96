#!/usr/bin/env bash
# The kill trials of tst_backup_kill at a length CI does not run:
#   bash tests/kill_backup.sh [trials of each kind, 1000] [build folder, build-test]
set -euo pipefail
trials=${1:-1000}
build=${2:-build-test}
cd "$(dirname "$0")/.."
QT_QPA_PLATFORM=offscreen NURVANE_KILL_TRIALS=$trials "$build/tests/tst_backup_kill"
