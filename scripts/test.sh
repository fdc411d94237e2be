#!/usr/bin/env bash
# Sets up, builds and runs every test under Wine's headless prefix.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${QN3D_BUILD:-$ROOT/build}
"$ROOT/scripts/setup.sh"

source "$ROOT/scripts/wineserver.sh"
start_headless_wine test
ctest --test-dir "$BUILD" --output-on-failure -j2

# Then every fuzz target natively, a fixed number of executions over its
# committed corpus.
"$ROOT/scripts/fuzz.sh" --ci
