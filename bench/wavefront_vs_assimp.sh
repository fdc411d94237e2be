#!/usr/bin/env bash
# Times our Wavefront reader and writer (bench_wavefront, under Wine) and
# Debian's assimp reading the same file (`assimp info`, natively); prints
# the medians and the ratio of our load to assimp's.
#   wavefront_vs_assimp.sh [RUNS]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
RUNS=${1:-7}
source "$ROOT/bench/timing.sh"
require_assimp
[ -f "$BUILD/bin/bench_wavefront.exe" ] || { echo "$BUILD/bin/bench_wavefront.exe is not built" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FILE=$WORK/bench.obj

ours=$("$BUILD/wine-run.sh" "$BUILD/bin/bench_wavefront.exe" "$RUNS" "Z:$FILE" </dev/null)
echo "$ours"
load=$(echo "$ours" | awk '/^load/ {for (i = 1; i <= NF; ++i) if ($i == "median") print $(i + 1)}')

theirs=$(printf '%.3f' "$(assimp_median "$FILE" "$RUNS")")
echo "assimp info on the same file:                             median $theirs s over $RUNS runs"
echo "ratio of our load to assimp's: $(echo "$load / $theirs" | bc -l | awk '{printf "%.2f", $1}')"
