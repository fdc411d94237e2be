#!/usr/bin/env bash
# Starts the program on a virtual X display, opens the GLOBAL dialog and
# then makes a Lissajous tube, saving a PNG of each, and ends the program.
#   bash scripts/dialogshots.sh [GLOBAL.png] [TUBE.png]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
OUT_GLOBAL=$(realpath -m "${1:-$ROOT/docs/dialog-global.png}")
OUT_TUBE=$(realpath -m "${2:-$ROOT/docs/lissajous-tube.png}")
"$ROOT/scripts/setup.sh" >/dev/null

source "$ROOT/scripts/xdisplay.sh"
start_virtual_display dialogshots

cd "$BUILD/bin"
wine ./qn3d.exe &
program=$!
global=$(mktemp --suffix=.bmp)
tube=$(mktemp --suffix=.bmp)
wine ./qndialogshot.exe "$(winepath -w "$global")" "$(winepath -w "$tube")"
wait "$program" || true
python3 "$ROOT/scripts/bmp2png.py" "$global" "$OUT_GLOBAL"
python3 "$ROOT/scripts/bmp2png.py" "$tube" "$OUT_TUBE"
rm -f "$global" "$tube"
echo "saved $OUT_GLOBAL $OUT_TUBE"
