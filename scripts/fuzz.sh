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
#   QN3D_FUZZ_JOBS=N                     targets run at a time (default 3)
#
# New inputs that a long run finds go to fuzz/corpus/<format>/ (merged, so
# only those adding coverage stay), or to fuzz/corpus/<target>/ for a target
# that has a corpus of its own. An input that fails (crash, sanitizer
# report, leak, time-out, out of memory, integrity fault) is copied into its
# format's corpus as "regress-..." and the script fails: fix the cause, keep
# the input.
set -euo pipefail

ROOT=${QN3D_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
BUILD=${QN3D_BUILD:-$ROOT/build}
NATIVE=${QN3D_FUZZ_BUILD:-$BUILD/fuzz-native}
CORPUS=$ROOT/fuzz/corpus
DICT=$ROOT/fuzz/dict
JOBS=${QN3D_FUZZ_JOBS:-3}
# libFuzzer's per-input limits: one second, one gigabyte.
LIMITS=(-timeout=1 -rss_limit_mb=1024 -malloc_limit_mb=1024)
# Freed memory waits in a smaller quarantine than the default 256 MB: still
# more than an input allocates, but recycled before the process has touched
# hundreds of megabytes of fresh pages, which this machine charges dearly for.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

mode=long
runs=""
seconds=3600
names=()
while [ $# -gt 0 ]; do
  case $1 in
    --ci) mode=ci; runs=${QN3D_FUZZ_CI_RUNS:-1000} ;;
    --runs) shift; runs=$1 ;;
    --time) shift; seconds=$1 ;;
    --coverage) mode=coverage ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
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
  # The build prints nothing while clang works; say what the wait is for.
  echo "Building the fuzz targets with clang in $dir (about a minute when sources changed)..."
  cmake -S "$ROOT/fuzz" -B "$dir" -DCMAKE_CXX_COMPILER=clang++ "$@" >/dev/null
  cmake --build "$dir" -j3 >/dev/null
}

# A target's own corpus if it has one, else its format's.
corpus_of() {
  if [ -d "$CORPUS/$1" ]; then echo "$CORPUS/$1"; else echo "$CORPUS/$2"; fi
}

# Work files live in memory: every input is written to a file and read back.
WORK=$(mktemp -d "${TMPDIR:-/dev/shm}/qnfuzz-run.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export TMPDIR=$WORK

if [ "$mode" = coverage ]; then
  COVER=$BUILD/fuzz-coverage
  build "$COVER" -DQN_FUZZ_COVERAGE=ON
  echo "Lines of each format's source (plugins/<folder>/<folder>.cpp, reader and writer) that its corpus runs:"
  while read -r target format folder; do
    [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $target " ]] && continue
    LLVM_PROFILE_FILE=$WORK/$target.profraw "$COVER/$target" -runs=0 "${LIMITS[@]}" "$(corpus_of "$target" "$format")" >/dev/null 2>&1 || true
    llvm-profdata merge -sparse "$WORK/$target.profraw" -o "$WORK/$target.profdata"
    llvm-cov report "$COVER/$target" -instr-profile="$WORK/$target.profdata" \
      "$ROOT/plugins/$folder/$folder.cpp" 2>/dev/null |
      awk -v t="$target" '/^TOTAL/ {printf "%-22s %s of %s lines (%s missed)\n", t, $(NF-3), $(NF-5), $(NF-4)}'
  done < "$COVER/targets.txt"
  exit 0
fi

build "$NATIVE"

# True when the input still takes more than the limit when run alone: on a
# busy machine a process can stall past it once without any fault.
timeout_confirmed() {
  local target=$1 input=$2
  for _ in 1 2 3; do
    "$NATIVE/$target" $LIMITS_TEXT -artifact_prefix="$WORK/$target/again-" -runs=1 "$input" >/dev/null 2>&1 && return 1
  done
  return 0
}

# One target: its corpus, its dictionary, and what to do with what it finds.
run_one() {
  local target=$1 format=$2
  local out=$WORK/$target corpus
  corpus=$(corpus_of "$target" "$format")
  mkdir -p "$out/new" "$out/art"
  local args=("${LIMITS[@]}" -artifact_prefix="$out/art/" -print_final_stats=1)
  [ -f "$DICT/$format.dict" ] && args+=(-dict="$DICT/$format.dict")
  [ "$mode" = ci ] && args+=(-seed=1)
  local total=0 left_runs=$runs deadline=$((SECONDS + seconds)) status execs found
  : >"$out/log"
  while :; do
    local budget=()
    if [ -n "$runs" ]; then
      budget=(-runs="$left_runs")
    else
      budget=(-max_total_time=$((deadline - SECONDS)))
    fi
    status=0
    # New inputs go to a scratch folder first; the committed corpus is read only.
    "$NATIVE/$target" "${args[@]}" "${budget[@]}" "$out/new" "$corpus" >"$out/part" 2>&1 || status=$?
    cat "$out/part" >>"$out/log"
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/part" | grep -o '[0-9]*$' || echo 0)
    total=$((total + execs))
    [ $status -eq 0 ] && break
    # A time-out that does not happen again when the input runs alone was
    # the machine, not the input: note it and go on with the rest.
    found=$(ls "$out"/art/* 2>/dev/null | head -1)
    if [[ "$found" == */timeout-* ]] && ! timeout_confirmed "$target" "$found"; then
      echo "note $target: a time-out after $execs executions did not happen again alone" >>"$out/notes"
      rm -f "$found"
      left_runs=$((left_runs - execs))
      if { [ -n "$runs" ] && [ "$left_runs" -gt 0 ]; } || { [ -z "$runs" ] && [ $SECONDS -lt "$deadline" ]; }; then
        continue
      fi
      status=0
      break
    fi
    break
  done
  [ -f "$out/notes" ] && cat "$out/notes"
  if [ $status -ne 0 ]; then
    for found in "$out"/art/*; do
      [ -f "$found" ] || continue
      cp "$found" "$corpus/regress-$(basename "$found")"
    done
    echo "FAIL $target after $total executions; the failing input is now in ${corpus#$ROOT/}/:"
    grep -E '==qnfuzz==|ERROR:|runtime error|SUMMARY' "$out/log" | head -5 | sed 's/^/  /'
    return 1
  fi
  if [ "$mode" = long ] && [ -n "$(ls -A "$out/new")" ]; then
    # Keeps only what adds coverage to the committed corpus.
    "$NATIVE/$target" -merge=1 "${LIMITS[@]}" "$corpus" "$out/new" >>"$out/log" 2>&1 || true
  fi
  echo "ok   $target: $total executions"
}
export -f run_one timeout_confirmed corpus_of
export ROOT NATIVE CORPUS DICT WORK mode runs seconds
export LIMITS_TEXT="${LIMITS[*]}"

selected=()
while read -r target format folder; do
  [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $target " ]] && continue
  mkdir -p "$CORPUS/$format"
  selected+=("$target $format")
done < "$NATIVE/targets.txt"

status=0
printf '%s\n' "${selected[@]}" |
  xargs -P "$JOBS" -L 1 bash -c 'LIMITS=($LIMITS_TEXT); run_one "$0" "$1"' || status=$?
exit $status
