#!/usr/bin/env bash
# Paints a small scene in the front, top, side and camera views and saves
# the pictures as docs/view-*.png, and the quick and hidden-line renders of
# the camera view as docs/render-*.png.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$BUILD/bin"
"$BUILD/wine-run.sh" ./qnviewshot.exe "$(WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all winepath -w "$work" 2>/dev/null)"
for bmp in "$work"/view-*.bmp "$work"/render-*.bmp; do
  name=$(basename "$bmp" .bmp)
  python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$ROOT/docs/$name.png"
  echo "saved docs/$name.png"
done
