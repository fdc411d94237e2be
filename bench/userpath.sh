#!/usr/bin/env bash
# Times the user's path in the real program beside Debian's assimp reading
# the same file: File > Open of RAW, NFF, DXF, 3D Studio and Wavefront files
# of 10,000, 100,000 and 1,000,000 triangles (bench/make_triangles.py, the
# same triangles in every format) through the Open menu's dialog, from its
# OK until the program takes commands again (tests/e2e/qndrive.cpp, "time"),
# and the load alone, from the OK until the load's "Status" popup is gone
# (before the repaint of the new scene), then the redraw of each view and
# both renders, each until idle. Two scenes of each size: "random", large
# triangles that overlap, and "terrain", a height field of small faces that
# do not overlap, as real models have. Run by run in turn with `assimp info
# FILE --raw`; medians of RUNS runs, and the load average (1 minute) before
# and after each series.
# Prints a table, and after each row a line for make_performance_doc.py:
#   USER scene format triangles runs open_s load_s assimp_s front_s top_s side_s redraw_s quick_s hidden_s
#        ours_open_peak_KiB ours_peak_KiB assimp_peak_KiB load_before load_after
# open_s: OK to idle; load_s: OK to the popup gone; assimp_s: assimp's whole
# command; front_s ... hidden_s: View > Front, Top, Side, Redraw, Render >
# Quick, Hidden Line, each from the command until idle; ours_open_peak_KiB:
# the program's peak working set right after the open, ours_peak_KiB: at the
# end; assimp_peak_KiB: assimp's peak resident size; load_before, load_after:
# the 1-minute load average before and after the series.
#   bench/userpath.sh [RUNS] [SIZES...]
# A run whose driver fails is run once more, after a line
#   RETRY scene format triangles: the driver's failure
# QN3D_FORMATS="raw obj" limits the formats, QN3D_SCENES="terrain" the scenes.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
source "$ROOT/bench/timing.sh"
runs_and_sizes "$@"
require_assimp
DRIVER=$BUILD/bin/qndrive.exe
[ -f "$DRIVER" ] && [ -f "$BUILD/bin/qn3d.exe" ] || { echo "qndrive.exe and qn3d.exe must be built" >&2; exit 1; }

source "$ROOT/scripts/wineserver.sh"
start_headless_wine userpath
export WINEDLLOVERRIDES="mscoree,mshtml="

FILES=$BUILD/bench-files
WORK=$BUILD/bench-userpath
mkdir -p "$FILES" "$WORK"
winpath() { printf 'Z:%s' "${1//\//\\}"; }
load() { cut -d' ' -f1 /proc/loadavg; }

# The shipped settings with room for the largest file (every triangle with
# three points of its own) and the quick save in the working folder.
settings() {
  local size=$1
  awk -v points=$((3 * size + 16)) -v objects=$((size + 16)) -v quick="$(winpath "$WORK/quick.qnd")" '
    { sub(/\r$/, "") }
    skip == "points" { print points; skip = ""; next }
    skip == "objects" { print objects; skip = ""; next }
    skip == "quick" { print quick; skip = ""; next }
    $0 == "MAX_POINTS" { skip = "points" }
    $0 == "MAX_OBJECTS" { skip = "objects" }
    $0 == "QUICKSAVEFILENAME" { skip = "quick" }
    { print }' "$BUILD/bin/qn3d.ini" >"$WORK/qn3d.ini"
}

FORMATS=(${QN3D_FORMATS:-raw nff dxf 3ds obj})
SCENES=(${QN3D_SCENES:-random terrain})
drive() { wine "$DRIVER" time "$(winpath "$WORK")" "$1" "$(winpath "$2")" >"$WORK/driver.log" 2>&1 </dev/null; }
# The random scene's files are those of bench/side_by_side.sh.
file_of() { case $1 in random) echo "$FILES/tri$3.$2" ;; *) echo "$FILES/$1$3.$2" ;; esac; }
printf '%-7s %-4s %9s %8s %8s %8s %6s %6s %7s %7s %7s %7s %7s %7s %9s %9s %9s %11s\n' scene file triangles "open s" \
  "load s" "assimp" open/a load/a front top side redraw quick hidden "open MiB" "ours MiB" "assimp" load
for scene in "${SCENES[@]}"; do
  for format in "${FORMATS[@]}"; do
    for size in "${SIZES[@]}"; do
      file=$(file_of "$scene" "$format" "$size")
      [ -f "$file" ] || python3 "$ROOT/bench/make_triangles.py" "$format" "$size" "$file" "$scene"
      settings "$size"
      : >"$WORK/ours" && : >"$WORK/theirs"
      before=$(load)
      for ((run = 0; run < RUNS; ++run)); do
        # Every wait of the driver has a limit; a run whose driver failed is
        # run once more, and the failure is said (RETRY) in the output.
        if ! drive "$format" "$file"; then
          echo "RETRY $scene $format $size: $(tr -d '\r' <"$WORK/driver.log" | grep -m1 '^FAIL' || echo "the driver failed")"
          drive "$format" "$file" || { tr -d '\r' <"$WORK/driver.log" >&2; exit 1; }
        fi
        tr -d '\r' <"$WORK/driver.log" | awk '
          $1 == "TIME" { t[$2] = $3; if ($2 == "open") { p = $5; o = $7 } }
          $1 == "PEAK" && NF == 3 { peak[$2] = $3 }
          $1 == "PEAK" && NF == 2 { peak["end"] = $2 }
          END { print t["open"], t["load"], t["front"], t["top"], t["side"], t["redraw"], t["quick"], t["hidden"],
                      peak["open"], peak["end"], p, o }' \
          >>"$WORK/ours"
        measure assimp info "$file" --raw >>"$WORK/theirs"
      done
      after=$(load)
      objects=$(cut -d' ' -f12 "$WORK/ours" | sort -u | tr '\n' ' ')
      [ "$objects" = "$size " ] || { echo "$file: the program read $objects objects, not $size" >&2; exit 1; }
      ours() { cut -d' ' -f"$1" "$WORK/ours" | median; }
      theirs() { cut -d' ' -f"$1" "$WORK/theirs" | median; }
      printf '%-7s %-4s %9d %8.3f %8.3f %8.3f %6.2f %6.2f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %9.1f %9.1f %9.1f %5s-%-5s\n' \
        "$scene" "$format" "$size" "$(ours 1)" "$(ours 2)" "$(theirs 1)" "$(echo "$(ours 1) / $(theirs 1)" | bc -l)" \
        "$(echo "$(ours 2) / $(theirs 1)" | bc -l)" "$(ours 3)" "$(ours 4)" "$(ours 5)" "$(ours 6)" "$(ours 7)" \
        "$(ours 8)" "$(echo "$(ours 9) / 1024" | bc -l)" "$(echo "$(ours 10) / 1024" | bc -l)" \
        "$(echo "$(theirs 3) / 1024" | bc -l)" "$before" "$after"
      echo "USER $scene $format $size $RUNS $(ours 1) $(ours 2) $(theirs 1) $(ours 3) $(ours 4) $(ours 5) $(ours 6)" \
        "$(ours 7) $(ours 8) $(ours 9) $(ours 10) $(theirs 3) $before $after"
    done
  done
done
echo "medians of $RUNS runs, in turn with assimp; open: from the file dialog's OK until the program is idle;"
echo "load s: from the OK until the load's popup is gone; open/a, load/a: open s and load s over assimp's time;"
echo "views and renders: from the command until idle; memory: peak working set of qn3d.exe after the open"
echo "and at the end, peak resident size of assimp; load: the 1-minute load average before and after the runs of each file"
