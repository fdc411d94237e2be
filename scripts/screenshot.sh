#!/usr/bin/env bash
# Starts the program on a virtual X display, saves a PNG of the screen once
# its main window is up, and ends the program. With a command id, saves the
# dialog that the command opens instead (see tests/tools/qn3dshot.cpp for
# the steps that fill it first).
#   bash scripts/screenshot.sh OUT.png [settle-ms] [command-id [step ...]]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
OUT=$(realpath -m "${1:?usage: screenshot.sh OUT.png [settle-ms] [command-id [step ...]]}")
SETTLE=${2:-2000}
"$ROOT/scripts/setup.sh" >/dev/null

source "$ROOT/scripts/xdisplay.sh"
start_virtual_display screenshot

cd "$BUILD/bin"
wine ./qn3d.exe &
program=$!
bmp=$(mktemp --suffix=.bmp)
wine ./qn3dshot.exe "$(winepath -w "$bmp")" "$SETTLE" "${@:3}"
wait "$program" || true
python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$OUT"
rm -f "$bmp"
echo "saved $OUT"
