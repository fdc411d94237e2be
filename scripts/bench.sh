#!/usr/bin/env bash
# Builds and runs the benchmark programs under Wine; each prints median times.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh" >/dev/null

export WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
for bench in "$BUILD"/bin/bench_*.exe; do
  echo "== $(basename "$bench" .exe)"
  wine "$bench" "$@"
done
