#!/usr/bin/env bash
# Starts the program on a virtual X display, saves a PNG of the screen once
# its main window is up, and ends the program. With a command id, saves the
# dialog that the command opens instead (see tests/tools/qn3dshot.cpp for
# the steps that fill it first).
#   bash scripts/screenshot.sh OUT.png [settle-ms] [command-id [step ...]]
# QN3D_INI=FILE starts the program with FILE as its qn3d.ini (it runs in a
# scratch folder then; the libraries still come from the program's folder).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
OUT=$(realpath -m "${1:?usage: screenshot.sh OUT.png [settle-ms] [command-id [step ...]]}")
SETTLE=${2:-2000}
"$ROOT/scripts/setup.sh" >/dev/null

source "$ROOT/scripts/xdisplay.sh"
start_virtual_display screenshot

BIN=$BUILD/bin
if [ -n "${QN3D_INI:-}" ]; then
  run_dir=$(mktemp -d)
  trap 'rm -rf "$run_dir"' EXIT
  cp "$QN3D_INI" "$run_dir/qn3d.ini"
  cd "$run_dir"
else
  cd "$BIN"
fi
wine "$BIN/qn3d.exe" &
program=$!
bmp=$(mktemp --suffix=.bmp)
wine "$BIN/qn3dshot.exe" "$(winepath -w "$bmp")" "$SETTLE" "${@:3}"
wait "$program" || true
python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$OUT"
rm -f "$bmp"
echo "saved $OUT"
