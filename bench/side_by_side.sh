#!/usr/bin/env bash
# Reads RAW, NFF, DXF, 3D Studio and Wavefront files of 10,000, 100,000 and
# 1,000,000 triangles (fixed seed, the same triangles in every format) the
# way a person opens them: the test converter loads each through the
# program's own library, host and "Status" popup and saves the scene in the
# native format; beside it Debian's assimp reads the same file
# (`assimp info FILE --raw`). Each is run RUNS times, in turn. Wine's own
# start-up (the converter on a one-triangle file) is taken off our times.
# Prints one table: medians, their ratio, and peak memory of both; after
# each row a line for scripts/bench.sh to read:
#   SIDE format triangles runs ours_s assimp_s ours_cpu_s assimp_cpu_s ours_KiB assimp_KiB start-up_s
#   bench/side_by_side.sh [RUNS] [SIZES...]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
source "$ROOT/bench/timing.sh"
runs_and_sizes "$@"
require_assimp
CONVERT=$BUILD/bin/qnconvert.exe
[ -f "$CONVERT" ] || { echo "$CONVERT is not built" >&2; exit 1; }

source "$ROOT/scripts/wineserver.sh"
start_headless_wine side_by_side
export WINEDLLOVERRIDES="mscoree,mshtml="

WORK=$BUILD/bench-files
mkdir -p "$WORK"
OUT=$WORK/side_by_side.qnd

# ours LIBRARY FILE TRIANGLES: what `measure` prints for one conversion; fails when the
# converter reports anything but a clean run.
ours() {
  local library=$1 file=$2 triangles=$3
  measure wine "$CONVERT" --max-points $((3 * triangles + 16)) --max-objects $((triangles + 16)) \
    "$library" "Z:$file" QNQN3D "Z:$OUT" || { echo "the converter did not read $file cleanly" >&2; exit 1; }
}

FORMATS=(raw nff dxf 3ds obj)
library_of() {
  case $1 in raw) echo QNRAW ;; nff) echo QNNFF ;; dxf) echo QNDXF ;; 3ds) echo QN3DS ;; obj) echo QNWAVEFR ;; esac
}

for format in "${FORMATS[@]}"; do
  python3 "$ROOT/bench/make_triangles.py" "$format" 1 "$WORK/one.$format"
  for size in "${SIZES[@]}"; do
    [ -f "$WORK/tri$size.$format" ] || python3 "$ROOT/bench/make_triangles.py" "$format" "$size" "$WORK/tri$size.$format"
  done
done

# Each run times, in turn: the converter on a one-triangle file (Wine's own
# start-up and the converter's fixed cost), the converter on the file, and
# assimp on it. Our time is the median over the runs less the quickest
# start-up: on a busy machine the start-up varies by more than a small file
# takes, and the quickest one never makes our figure look better than it is.
printf '%-4s %10s %9s %9s %6s %9s %9s %6s %10s %10s\n' file triangles "ours s" "assimp s" ratio \
  "ours cpu" "assimp" ratio "ours MiB" "assimp MiB"
for format in "${FORMATS[@]}"; do
  library=$(library_of $format)
  for size in "${SIZES[@]}"; do
    file=$WORK/tri$size.$format
    : >"$WORK/start" && : >"$WORK/ours" && : >"$WORK/theirs"
    for ((run = 0; run < RUNS; ++run)); do
      ours "$library" "$WORK/one.$format" 1 >>"$WORK/start"
      ours "$library" "$file" "$size" >>"$WORK/ours"
      measure assimp info "$file" --raw >>"$WORK/theirs"
    done
    start() { cut -d' ' -f"$1" "$WORK/start" | sort -g | head -n 1; }
    column() {
      if [ "$1" = ours ] && [ "$2" != 3 ]; then
        echo "$(cut -d' ' -f"$2" "$WORK/ours" | median) - $(start "$2")" | bc -l
      else
        cut -d' ' -f"$2" "$WORK/$1" | median
      fi
    }
    printf '%-4s %10d %9.3f %9.3f %6.2f %9.2f %9.2f %6.2f %10.1f %10.1f\n' "$format" "$size" \
      "$(column ours 1)" "$(column theirs 1)" "$(echo "$(column ours 1) / $(column theirs 1)" | bc -l)" \
      "$(column ours 2)" "$(column theirs 2)" "$(echo "$(column ours 2) / $(column theirs 2)" | bc -l)" \
      "$(echo "$(column ours 3) / 1024" | bc -l)" "$(echo "$(column theirs 3) / 1024" | bc -l)"
    echo "SIDE $format $size $RUNS $(column ours 1) $(column theirs 1) $(column ours 2) $(column theirs 2)" \
      "$(column ours 3) $(column theirs 3) $(start 1)"
  done
done
echo "medians of $RUNS runs; ours: wall and processor time less the quickest run of the converter on one triangle;"
echo "memory: peak resident size of the whole process (Wine's own included)"
rm -f "$OUT"
