#!/usr/bin/env bash
# Builds and runs the benchmark programs under Wine, then the side-by-side
# table of bench/side_by_side.sh, then the user's path through the real
# program of bench/userpath.sh; each prints median times.
#   scripts/bench.sh [--write-doc] [RUNS]
# RUNS goes to every program and to both scripts (each has its own default
# without it). With --write-doc the run ends by writing
# docs/PERFORMANCE.md from what they printed, with the date, the machine and
# its load (bench/make_performance_doc.py); the logs stay in build/bench-logs.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
WRITE_DOC=0
ARGS=()
for arg in "$@"; do
  case $arg in
    --write-doc) WRITE_DOC=1 ;;
    *) ARGS+=("$arg") ;;
  esac
done
[ ${#ARGS[@]} -le 1 ] || { echo "usage: scripts/bench.sh [--write-doc] [RUNS]" >&2; exit 2; }
COMMAND="bash scripts/bench.sh $*"
"$ROOT/scripts/setup.sh" >/dev/null

LOGS=$BUILD/bench-logs
mkdir -p "$LOGS"
META=$LOGS/run.meta
: >"$META"
# key=value lines that the document is written from.
note() { printf '%s=%s\n' "$1" "$2" >>"$META"; }
stamp() {
  note "$1" "$(date -u '+%Y-%m-%d %H:%M')"
  note "$1_load" "$(cut -d' ' -f1-3 /proc/loadavg)"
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
stamp programs_start
for bench in "$BUILD"/bin/bench_*.exe; do
  name=$(basename "$bench" .exe)
  echo "== $name"
  status=0
  wine "$bench" "${ARGS[@]}" || status=$?
  [ "$status" -eq 0 ] || echo "FAILED $name $status"
done | tee "$LOGS/programs.log"
stamp programs_end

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
beside_assimp side "side by side with assimp (RAW, NFF, DXF, 3D Studio, Wavefront)" side_by_side
beside_assimp user "the user's path beside assimp (File > Open, views, renders)" userpath

if [ "$WRITE_DOC" = 1 ]; then
  python3 "$ROOT/bench/make_performance_doc.py" "$LOGS" "$ROOT/docs/PERFORMANCE.md"
  echo "wrote docs/PERFORMANCE.md"
fi
