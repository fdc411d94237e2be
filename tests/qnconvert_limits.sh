#!/usr/bin/env bash
# The test converter sizes the scene's tables from its command line, so that
# files larger than the program's default limits can be cross-checked.
#   qnconvert_limits.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

SOURCE=$1
BUILD=$2
WORK=$BUILD/qnconvert_limits
rm -rf "$WORK"
mkdir -p "$WORK"
# 3732 triangles of three points each.
INPUT=Z:$SOURCE/tests/data/Wuson.raw

failures=0
# OPTIONS | exit status | what the reader's line must say ("-" for none)
while IFS='|' read -r options status said; do
  options=$(echo $options)
  status=$(echo $status)
  said=$(echo $said)
  [ -z "$status" ] && continue
  # shellcheck disable=SC2086
  "$BUILD/wine-run.sh" "$BUILD/bin/qnconvert.exe" $options QNRAW "$INPUT" QNRAW "Z:$WORK/out.raw" \
    >"$WORK/log" 2>&1 </dev/null
  got=$?
  line=$(tr -d '\r' <"$WORK/log" | grep '^qnconvert: QNRAW read' || true)
  if [ "$got" != "$status" ]; then
    echo "FAIL [$options]: exit status $got, expected $status: $(tr '\n' ' ' <"$WORK/log")"
    failures=$((failures + 1))
  elif [ "$said" != "-" ] && [ "$line" != "qnconvert: QNRAW read $said" ]; then
    echo "FAIL [$options]: '$line', expected 'qnconvert: QNRAW read $said'"
    failures=$((failures + 1))
  else
    echo "ok   [$options] -> $got ${line#qnconvert: }"
  fi
done <<'CASES'
                                         | 0 | 11196 points, 3732 objects, 1 attributes
--max-points 300                         | 1 | 297 points, 99 objects, 1 attributes
--max-objects 100                        | 1 | 297 points, 98 objects, 1 attributes
--max-objects 100 --max-points 4000      | 1 | 297 points, 98 objects, 1 attributes
--max-points 11199 --max-objects 3734    | 0 | 11196 points, 3732 objects, 1 attributes
--max-points 11198 --max-objects 3734    | 1 | 11195 points, 3731 objects, 1 attributes
--max-points 2                           | 2 | -
--max-points 30x                         | 2 | -
--max-points 4294967299                  | 2 | -
--max-attributes 40000                   | 2 | -
--max-point 300                          | 2 | -
--max-points                             | 2 | -
CASES
[ $failures -eq 0 ]
