#!/usr/bin/env bash
# scripts/test.sh runs the fuzz step whatever the tests gave, fails when any
# step failed, and its last line names each step that failed. It runs here
# in a copy with stand-ins for the build, the Wine server, ctest and the
# fuzz run, each failing or passing as a case asks.
set -euo pipefail
ROOT=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin" "$work/build"
cp "$ROOT/scripts/test.sh" "$work/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$work/scripts/setup.sh"
printf 'start_headless_wine() { :; }\n' >"$work/scripts/wineserver.sh"
printf '#!/bin/sh\necho fuzz >>"%s/ran"\nexit "$FUZZ_STATUS"\n' "$work" >"$work/scripts/fuzz.sh"
printf '#!/bin/sh\necho ctest >>"%s/ran"\nexit "$CTEST_STATUS"\n' "$work" >"$work/bin/ctest"
chmod +x "$work/scripts/"*.sh "$work/bin/ctest"

bad=0
# ctest status, fuzz status, test.sh fails?, its last line
while IFS='|' read -r ctest fuzz fails last; do
  rm -f "$work/ran"
  status=0
  out=$(PATH="$work/bin:$PATH" QN3D_BUILD="$work/build" CTEST_STATUS=$ctest FUZZ_STATUS=$fuzz \
        bash "$work/scripts/test.sh" 2>&1) || status=$?
  ran=$(tr '\n' ' ' <"$work/ran")
  got=$(printf '%s\n' "$out" | tail -n 1)
  if [ "$ran" != "ctest fuzz " ] || { [ "$fails" = yes ] && [ $status -eq 0 ]; } ||
     { [ "$fails" = no ] && [ $status -ne 0 ]; } || [ "$got" != "$last" ]; then
    echo "ctest $ctest, fuzz $fuzz: ran [$ran], exit $status, last line [$got]; expected [$last]" >&2
    bad=1
  fi
done <<'CASES'
0|0|no|test.sh: the tests and the fuzz run passed
8|0|yes|test.sh: FAILED: the tests (ctest)
0|1|yes|test.sh: FAILED: the fuzz run (scripts/fuzz.sh --ci)
8|1|yes|test.sh: FAILED: the tests (ctest) and the fuzz run (scripts/fuzz.sh --ci)
CASES
exit $bad
