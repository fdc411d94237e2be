#!/usr/bin/env bash
# Builds and runs the benchmark programs under Wine; each prints median times.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh" >/dev/null

export WINEPREFIX=$BUILD/wine-headless WINEDEBUG=-all
# One wineserver for all the benchmarks. wineserver -p exits with 2 when a
# server already runs for the prefix (a test run, or one left over): then
# that one serves, and is left running at the end.
server=0
wineserver -p || server=$?
case $server in
  0) trap 'wineserver -k 2>/dev/null || true' EXIT ;;
  2) echo "bench: a Wine server already runs for $WINEPREFIX; using it (figures may be disturbed if tests run there now)" >&2 ;;
  *) echo "bench: wineserver -p failed (exit status $server)" >&2; exit 1 ;;
esac
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
for bench in "$BUILD"/bin/bench_*.exe; do
  echo "== $(basename "$bench" .exe)"
  wine "$bench" "$@"
done
