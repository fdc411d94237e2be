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

export WINEPREFIX=$BUILD/wine-x11 WINEDEBUG=-all
if ! wineserver -p0 2>/dev/null; then
  echo "screenshot: Wine already runs in $WINEPREFIX (is the program open from scripts/run.sh?); close it first" >&2
  exit 1
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
KEY='HKCU\Software\Wine\X11 Driver'
managed=
restore=0
cleanup() {
  # Give scripts/run.sh its window manager's frames back.
  if [ $restore = 1 ]; then
    if [ -n "$managed" ]; then
      wine reg add "$KEY" /v Managed /d "$managed" /f >/dev/null 2>&1 || true
    else
      wine reg delete "$KEY" /v Managed /f >/dev/null 2>&1 || true
    fi
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM
sleep 1
# Without a window manager, managed windows make every closed dialog wait:
# unmanaged for this run only.
managed=$( (wine reg query "$KEY" /v Managed 2>/dev/null || true) | tr -d '\r' | awk '$1 == "Managed" {print $3}')
restore=1
wine reg add "$KEY" /v Managed /d N /f >/dev/null 2>&1

cd "$BUILD/bin"
wine ./qn3d.exe &
program=$!
bmp=$(mktemp --suffix=.bmp)
wine ./qn3dshot.exe "$(winepath -w "$bmp")" "$SETTLE" "${@:3}"
wait "$program" || true
python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$OUT"
rm -f "$bmp"
echo "saved $OUT"
