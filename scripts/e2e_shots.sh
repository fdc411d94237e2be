#!/usr/bin/env bash
# Runs the end-to-end scenarios on a virtual X display with the normal
# (X11) prefix and saves a PNG of the screen after every step into OUTDIR,
# named by scenario and step (scenario1-03-objects-sphere-....png).
#   bash scripts/e2e_shots.sh OUTDIR [scenario ...]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
OUT=$(realpath -m "${1:?usage: e2e_shots.sh OUTDIR [scenario ...]}")
shift
SCENARIOS=("$@")
[ ${#SCENARIOS[@]} -gt 0 ] || SCENARIOS=(1 2 3 4 5)
"$ROOT/scripts/setup.sh" >/dev/null

source "$ROOT/scripts/xdisplay.sh"
start_virtual_display e2e_shots
# One Wine server for all the scenarios (stopped with the display): one
# that ends between two of them can take the next one's programs with it.
# (The settings step above has started a server of its own: it is ended first.)
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p

mkdir -p "$OUT"
bmps=$(mktemp -d)
failed=0
for scenario in "${SCENARIOS[@]}"; do
  bash "$ROOT/tests/e2e/e2e.sh" "$ROOT" "$BUILD" "$scenario" "$bmps" || failed=1
done
for bmp in "$bmps"/*.bmp; do
  [ -e "$bmp" ] || continue
  name=$(basename "$bmp" .bmp)
  python3 "$ROOT/scripts/bmp2png.py" "$bmp" "$OUT/$name.png"
done
rm -rf "$bmps"
echo "pictures in $OUT"
exit $failed
