#!/usr/bin/env bash
# Times our DXF and 3D Studio loads and saves (bench_dxf, bench_3ds under
# Wine) beside Debian's assimp reading the same files (`assimp info`, the
# whole command, start-up included), and prints the medians and the ratio.
#   bench/dxf_3ds_side_by_side.sh [RUNS]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
RUNS=${1:-7}
source "$ROOT/bench/timing.sh"
require_assimp

export WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null || true

WORK=$BUILD/bench-files
mkdir -p "$WORK"

for format in dxf 3ds; do
  file=$WORK/bench.$format
  echo "== bench_$format"
  out=$(wine "$BUILD/bin/bench_$format.exe" "$RUNS" "Z:$file" </dev/null)
  echo "$out"
  ours=$(echo "$out" | awk '/^load/ {for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1)}')
  theirs=$(assimp_median "$file" "$RUNS")
  printf "assimp info on the same file:                  median %.3f s over %d runs\n" "$theirs" "$RUNS"
  printf "ratio of our load to assimp's:                 %.2f\n" "$(echo "$ours / $theirs" | bc -l)"
done
