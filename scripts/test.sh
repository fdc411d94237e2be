#!/usr/bin/env bash
# Sets up, builds and runs every test under Wine's headless prefix.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh"

# One wineserver for the whole run; stopped at the end.
export WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start Wine's background services now, with their output going nowhere: a
# service started by a test would keep that test's output pipe open, and
# ctest would wait for it.
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
ctest --test-dir "$BUILD" --output-on-failure -j2
