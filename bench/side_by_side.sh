#!/usr/bin/env bash
# Reads RAW and NFF files of 10,000, 100,000 and 1,000,000 triangles (fixed
# seed) the way a person opens them: the test converter loads each through
# the program's own library, host and "Status" popup and saves the scene in
# the native format; beside it Debian's assimp reads the same file
# (`assimp info FILE --raw`). Each is run RUNS times, in turn. Wine's own
# start-up (the converter on a one-triangle file) is taken off our times.
# Prints one table: medians, their ratio, and peak memory of both.
#   bench/side_by_side.sh [RUNS] [SIZES...]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
RUNS=${1:-5}
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(10000 100000 1000000)
source "$ROOT/bench/timing.sh"
require_assimp
CONVERT=$BUILD/bin/qnconvert.exe
[ -f "$CONVERT" ] || { echo "$CONVERT is not built" >&2; exit 1; }

source "$ROOT/scripts/wineserver.sh"
start_headless_wine side_by_side
export WINEDLLOVERRIDES="mscoree,mshtml="

WORK=$BUILD/bench-files
mkdir -p "$WORK"
OUT=$WORK/side_by_side.qnd

# ours FORMAT FILE TRIANGLES: "seconds KiB" of one conversion; fails when the
# converter reports anything but a clean run.
ours() {
  local library=$1 file=$2 triangles=$3
  measure wine "$CONVERT" --max-points $((3 * triangles + 16)) --max-objects $((triangles + 16)) \
    "$library" "Z:$file" QNQN3D "Z:$OUT" || { echo "the converter did not read $file cleanly" >&2; exit 1; }
}

library_of() { case $1 in raw) echo QNRAW ;; nff) echo QNNFF ;; esac; }

for format in raw nff; do
  python3 "$ROOT/bench/make_triangles.py" "$format" 1 "$WORK/one.$format"
  for size in "${SIZES[@]}"; do
    [ -f "$WORK/tri$size.$format" ] || python3 "$ROOT/bench/make_triangles.py" "$format" "$size" "$WORK/tri$size.$format"
  done
done

# Wine's start-up and the converter's fixed cost, per format.
declare -A startup
for format in raw nff; do
  startup[$format]=$(for ((run = 0; run < RUNS; ++run)); do
    ours "$(library_of $format)" "$WORK/one.$format" 1 | cut -d' ' -f1
  done | median)
done

printf '%-4s %10s %12s %12s %7s %12s %12s\n' file triangles "ours (s)" "assimp (s)" ratio "ours (MiB)" "assimp (MiB)"
for format in raw nff; do
  for size in "${SIZES[@]}"; do
    file=$WORK/tri$size.$format
    : >"$WORK/ours" && : >"$WORK/theirs"
    for ((run = 0; run < RUNS; ++run)); do
      ours "$(library_of $format)" "$file" "$size" >>"$WORK/ours"
      measure assimp info "$file" --raw >>"$WORK/theirs"
    done
    ourTime=$(cut -d' ' -f1 "$WORK/ours" | median)
    ourTime=$(echo "$ourTime - ${startup[$format]}" | bc -l)
    theirTime=$(cut -d' ' -f1 "$WORK/theirs" | median)
    ourMemory=$(cut -d' ' -f2 "$WORK/ours" | median)
    theirMemory=$(cut -d' ' -f2 "$WORK/theirs" | median)
    printf '%-4s %10d %12.3f %12.3f %7.2f %12.1f %12.1f\n' "$format" "$size" "$ourTime" "$theirTime" \
      "$(echo "$ourTime / $theirTime" | bc -l)" "$(echo "$ourMemory / 1024" | bc -l)" \
      "$(echo "$theirMemory / 1024" | bc -l)"
  done
done
printf 'our times less Wine start-up (median of the converter on one triangle: raw %.3f s, nff %.3f s)\n' \
  "${startup[raw]}" "${startup[nff]}"
rm -f "$OUT"
