#!/usr/bin/env bash
# Builds and runs the benchmark programs under Wine; each prints median times.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh" >/dev/null

source "$ROOT/scripts/wineserver.sh"
start_headless_wine bench
for bench in "$BUILD"/bin/bench_*.exe; do
  echo "== $(basename "$bench" .exe)"
  wine "$bench" "$@"
done
echo "== side by side with assimp (RAW, NFF)"
"$ROOT/bench/side_by_side.sh"
