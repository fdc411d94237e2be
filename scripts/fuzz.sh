#!/usr/bin/env bash
# Builds the native sanitizer targets (fuzz/) with Debian's clang and runs
# them over their committed corpora.
#
#   scripts/fuzz.sh --ci                 every target, a fixed number of
#                                        executions each (what CI runs)
#   scripts/fuzz.sh [--time S] [NAME..]  longer runs on demand (default one
#                                        hour per target); NAME is a target
#                                        such as fuzz_nff or roundtrip_raw
#   scripts/fuzz.sh --runs N [NAME..]    N executions per target
#   scripts/fuzz.sh --coverage [NAME..]  line coverage of the corpora
#
# New inputs that a long run finds go to fuzz/corpus/<format>/ (merged, so
# only those adding coverage stay). An input that fails (crash, sanitizer
# report, leak, time-out, out of memory, integrity fault) is copied into its
# format's corpus as "regress-..." and the script fails: fix the cause, keep
# the input. At most three targets run at a time.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
NATIVE=${QN3D_FUZZ_BUILD:-$BUILD/fuzz-native}
CORPUS=$ROOT/fuzz/corpus
DICT=$ROOT/fuzz/dict
JOBS=3
# libFuzzer's per-input limits: one second, one gigabyte.
LIMITS=(-timeout=1 -rss_limit_mb=1024 -malloc_limit_mb=1024)

mode=long
runs=""
seconds=3600
names=()
while [ $# -gt 0 ]; do
  case $1 in
    --ci) mode=ci; runs=${QN3D_FUZZ_CI_RUNS:-500} ;;
    --runs) shift; runs=$1 ;;
    --time) shift; seconds=$1 ;;
    --coverage) mode=coverage ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) names+=("$1") ;;
  esac
  shift
done

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: install the Debian packages clang and llvm (scripts/setup.sh does)" >&2
  exit 1
fi

build() {
  local dir=$1; shift
  cmake -S "$ROOT/fuzz" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ "$@" >/dev/null
  cmake --build "$dir" -j3 >/dev/null
}

# Work files live in memory: every input is written to a file and read back.
WORK=$(mktemp -d "${TMPDIR:-/dev/shm}/qnfuzz-run.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export TMPDIR=$WORK

if [ "$mode" = coverage ]; then
  COVER=$BUILD/fuzz-coverage
  build "$COVER" -DQN_FUZZ_COVERAGE=ON
  mapfile -t lines < "$COVER/targets.txt"
  profiles=()
  binaries=()
  for line in "${lines[@]}"; do
    read -r target format <<<"$line"
    [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $target " ]] && continue
    LLVM_PROFILE_FILE=$WORK/$target.profraw "$COVER/$target" -runs=0 "${LIMITS[@]}" "$CORPUS/$format" >/dev/null 2>&1 || true
    llvm-profdata merge -sparse "$WORK/$target.profraw" -o "$WORK/$target.profdata"
    echo "== $target"
    llvm-cov report "$COVER/$target" -instr-profile="$WORK/$target.profdata" \
      "$ROOT/plugins/qn${format}" "$ROOT"/plugins/*/qn*.cpp 2>/dev/null |
      awk -v f="$format" 'NR==1 || /TOTAL/' | sed 's/^/  /'
  done
  exit 0
fi

build "$NATIVE"

# One target: its corpus, its dictionary, and what to do with what it finds.
run_one() {
  local target=$1 format=$2
  local out=$WORK/$target
  mkdir -p "$out/new" "$out/art"
  local args=("${LIMITS[@]}" -artifact_prefix="$out/art/" -print_final_stats=1)
  [ -f "$DICT/$format.dict" ] && args+=(-dict="$DICT/$format.dict")
  if [ -n "$runs" ]; then
    args+=(-runs="$runs")
  else
    args+=(-max_total_time="$seconds")
  fi
  [ "$mode" = ci ] && args+=(-seed=1)
  local status=0
  # New inputs go to a scratch folder first; the committed corpus is read only.
  "$NATIVE/$target" "${args[@]}" "$out/new" "$CORPUS/$format" >"$out/log" 2>&1 || status=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log" | grep -o '[0-9]*$' || echo 0)
  if [ $status -ne 0 ]; then
    for found in "$out"/art/*; do
      [ -f "$found" ] || continue
      cp "$found" "$CORPUS/$format/regress-$(basename "$found")"
    done
    echo "FAIL $target after $execs executions; the failing input is now in fuzz/corpus/$format/:"
    grep -E '==qnfuzz==|ERROR:|runtime error|SUMMARY' "$out/log" | head -5 | sed 's/^/  /'
    return 1
  fi
  if [ "$mode" = long ] && [ -n "$(ls -A "$out/new")" ]; then
    # Keeps only what adds coverage to the committed corpus.
    "$NATIVE/$target" -merge=1 "${LIMITS[@]}" "$CORPUS/$format" "$out/new" >>"$out/log" 2>&1 || true
  fi
  echo "ok   $target: $execs executions"
}
export -f run_one
export NATIVE CORPUS DICT WORK mode runs seconds
export LIMITS_TEXT="${LIMITS[*]}"

selected=()
while read -r target format; do
  [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $target " ]] && continue
  mkdir -p "$CORPUS/$format"
  selected+=("$target $format")
done < "$NATIVE/targets.txt"

status=0
printf '%s\n' "${selected[@]}" |
  xargs -P "$JOBS" -L 1 bash -c 'LIMITS=($LIMITS_TEXT); run_one "$0" "$1"' || status=$?
exit $status
