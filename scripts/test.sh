#!/usr/bin/env bash
# Sets up, builds and runs every test under Wine's headless prefix.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh"

source "$ROOT/scripts/wineserver.sh"
start_headless_wine test
# Each step runs even when the one before it failed; the last line names
# every step that failed.
failed=()
ctest --test-dir "$BUILD" --output-on-failure -j2 || failed+=("the tests (ctest)")

# Then every fuzz target natively, a fixed number of executions over its
# committed corpus.
"$ROOT/scripts/fuzz.sh" --ci || failed+=("the fuzz run (scripts/fuzz.sh --ci)")

if [ ${#failed[@]} -gt 0 ]; then
  joined=$(printf '%s and ' "${failed[@]}")
  echo "test.sh: FAILED: ${joined% and }" >&2
  exit 1
fi
echo "test.sh: the tests and the fuzz run passed"
