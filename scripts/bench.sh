#!/usr/bin/env bash
# Builds and runs the benchmark programs under Wine, then the side-by-side
# table of bench/side_by_side.sh, then the user's path through the real
# program of bench/userpath.sh; each prints median times.
#   scripts/bench.sh [--write-doc] [--stages programs,side,user] [RUNS]
# RUNS goes to every program and to both scripts (each has its own default
# without it); --stages runs only the stages named. Each run is one series:
# its logs, with the date, the machine, its load and the processes busy at
# the start and end of each stage, go to a folder of their own,
# build/bench-logs/YYYYMMDD-HHMMSS (UTC). With --write-doc the run ends by
# writing docs/PERFORMANCE.md from every series in build/bench-logs
# (bench/make_performance_doc.py): each figure as the range of the series,
# held only where every series holds. A figure wants at least three series
# taken at different times; remove a series' folder to leave it out.
set -euo pipefail

ORIGINAL_ARGS="$*"
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
WRITE_DOC=0
STAGES=programs,side,user
ARGS=()
usage() { echo "usage: scripts/bench.sh [--write-doc] [--stages programs,side,user] [RUNS]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    --write-doc) WRITE_DOC=1 ;;
    --stages) [ $# -ge 2 ] || usage; STAGES=$2; shift ;;
    *) ARGS+=("$1") ;;
  esac
  shift
done
[ ${#ARGS[@]} -le 1 ] || usage
for stage in ${STAGES//,/ }; do
  case $stage in programs | side | user) ;; *) usage ;; esac
done
runs_stage() { [[ ",$STAGES," == *",$1,"* ]]; }
COMMAND="bash scripts/bench.sh $ORIGINAL_ARGS"
"$ROOT/scripts/setup.sh" >/dev/null

LOGS=$BUILD/bench-logs/$(date -u '+%Y%m%d-%H%M%S')
mkdir -p "$LOGS"
META=$LOGS/run.meta
: >"$META"
# key=value lines that the document is written from.
note() { printf '%s=%s\n' "$1" "$2" >>"$META"; }
# The processes that used a fifth of a core or more over one second, by name
# and count: what else the machine was doing.
busy() {
  top -b -n 2 -d 1 -w 512 | awk '
    /^top -/ { frame++; listing = 0 }
    $1 == "PID" { listing = 1; next }
    frame == 2 && listing && $9 + 0 >= 20 && $12 != "top" { count[$12]++ }
    END { for (name in count) print count[name], name }' |
    sort -k1,1nr -k2 | awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }'
}
stamp() {
  note "$1" "$(date -u '+%Y-%m-%d %H:%M')"
  note "$1_load" "$(cut -d' ' -f1-3 /proc/loadavg)"
  note "$1_busy" "$(busy)"
}

note command "$COMMAND"
note runs_arg "${ARGS[*]:-}"
note cores "$(nproc)"
note hypervisor "$(grep -q -m1 -w hypervisor /proc/cpuinfo && echo yes || echo no)"
note cpu "$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
note memory_kib "$(awk '/^MemTotal/ {print $2}' /proc/meminfo)"
note wine "$(wine --version 2>/dev/null || echo unknown)"
note assimp "$(assimp version 2>/dev/null | awk '/^Version/ {print $2; exit}' || true)"
note commit "$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$ROOT" diff --quiet HEAD 2>/dev/null || echo ' (with changes not committed)')"
# What the machine charges for the first write to a page of new memory,
# natively: 128 MiB written one byte a page, the quickest of three.
note page_touch_s "$(python3 - <<'EOF'
import mmap, time
size, best = 128 << 20, None
for _ in range(3):
    memory = mmap.mmap(-1, size)
    start = time.perf_counter()
    for at in range(0, size, mmap.PAGESIZE):
        memory[at] = 1
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
    memory.close()
print("%.3f %d" % (best, size // mmap.PAGESIZE))
EOF
)"

source "$ROOT/scripts/wineserver.sh"
start_headless_wine bench
if runs_stage programs; then
  stamp programs_start
  for bench in "$BUILD"/bin/bench_*.exe; do
    name=$(basename "$bench" .exe)
    echo "== $name"
    status=0
    wine "$bench" "${ARGS[@]}" || status=$?
    [ "$status" -eq 0 ] || echo "FAILED $name $status"
  done | tee "$LOGS/programs.log"
  stamp programs_end
fi

# One script beside assimp, logged between its stamps; a failure is logged
# and the run goes on.
beside_assimp() {
  local key=$1 title=$2 script=$3 status=0
  echo "== $title"
  stamp "${key}_start"
  "$ROOT/bench/$script.sh" "${ARGS[@]}" 2>&1 | tee "$LOGS/$key.log" || status=$?
  [ "$status" -eq 0 ] || echo "FAILED $script $status" | tee -a "$LOGS/$key.log"
  stamp "${key}_end"
}
runs_stage side && beside_assimp side "side by side with assimp (RAW, NFF, DXF, 3D Studio, Wavefront)" side_by_side
runs_stage user && beside_assimp user "the user's path beside assimp (File > Open, views, renders)" userpath
echo "logs of this series: $LOGS"

if [ "$WRITE_DOC" = 1 ]; then
  series=("$BUILD"/bench-logs/*/run.meta)
  python3 "$ROOT/bench/make_performance_doc.py" "$ROOT/docs/PERFORMANCE.md" "${series[@]%/run.meta}"
  echo "wrote docs/PERFORMANCE.md from ${#series[@]} series"
fi
