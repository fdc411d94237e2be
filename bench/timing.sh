# Sourced by the benchmark scripts that time whole programs side by side:
# medians, and the wall time and peak memory of one command.

# The median of the numbers on standard input, one per line.
median() {
  sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}

# Runs the command with no input and its output thrown away; prints its wall
# time in seconds, its processor time (user and system) in seconds and its
# peak resident memory in KiB, and answers with the command's exit status.
# On a busy machine the processor time is the steadier of the two.
measure() {
  local stats status start end
  stats=$(mktemp)
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S %M' -o "$stats" "$@" >/dev/null 2>&1 </dev/null && status=0 || status=$?
  end=$(date +%s.%N)
  tail -n 1 "$stats" | awk -v wall="$(echo "$end - $start" | bc -l)" '{printf "%.4f %.2f %d\n", wall, $1 + $2, $3}'
  rm -f "$stats"
  return "$status"
}

# RUNS and SIZES from a script's arguments [RUNS] [SIZES...]: unless given,
# 5 runs of 10,000, 100,000 and 1,000,000 triangles.
runs_and_sizes() {
  RUNS=${1:-5}
  shift || true
  SIZES=("$@")
  [ ${#SIZES[@]} -gt 0 ] || SIZES=(10000 100000 1000000)
}

require_assimp() {
  command -v assimp >/dev/null || { echo "assimp is not installed (scripts/setup.sh installs assimp-utils)" >&2; exit 1; }
}
