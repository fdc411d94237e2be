#!/usr/bin/env bash
# Starts the program on a virtual X display, saves a PNG of the screen once
# its main window is up, and ends the program.
#   bash scripts/screenshot.sh OUT.png [settle-ms]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
OUT=$(realpath -m "${1:?usage: screenshot.sh OUT.png [settle-ms]}")
SETTLE=${2:-2000}
"$ROOT/scripts/setup.sh" >/dev/null

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export WINEPREFIX=$BUILD/wine-x11 WINEDEBUG=-all DISPLAY=$display
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
# Without a window manager, managed windows make every closed dialog wait.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

cd "$BUILD/bin"
wine ./qn3d.exe &
program=$!
bmp=$(mktemp --suffix=.bmp)
wine ./qn3dshot.exe "$(winepath -w "$bmp")" "$SETTLE"
wait "$program" || true
python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$OUT"
rm -f "$bmp"
echo "saved $OUT"
